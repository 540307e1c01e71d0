#include "platform/qt/qt_control_views.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <tuple>

#include "platform/qt/qt_paint.h"
#include "platform/qt/qt_support.h"
#include "platform/qt/text_runs.h"

namespace tanvo::platform {

namespace {

// The button as a single bit: left 1, right 2, middle 4. Other buttons give 0, which the callers
// take as a press not to be reported.
int ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// ---------------------------------------------------------------- widgets

class PictureWidget : public QWidget {
public:
    PictureWidget(UserEvents& events, forms::PictureBox& box, QWidget* parent) : QWidget(parent), events_(events), box_(box)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        frameUp_.setSingleShot(true);
        frameUp_.setTimerType(Qt::PreciseTimer);
        connect(&frameUp_, &QTimer::timeout, this, [this] { ShowHeld(); });
        if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance())
            connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ShowHeld(); });
    }

    // Asks for a repaint of the part drawn, at most once a frame. A graph
    // drawn a segment at a time, yielding after each, would otherwise repaint
    // and send each segment to the screen on its own, waiting for the X
    // server every time: thousands of round trips for what the eye sees as
    // one picture. Drawn while a repaint is asked for already, or a frame
    // after the last, it is asked for at once; otherwise it is held until the
    // frame is up, or until the event loop has nothing left to do and would
    // sleep. A yield with nothing new drawn paints nothing.
    void Show(const QRect& part)
    {
        if (events_.Closing() || part.isEmpty()) return;
        if (asked_ || !lastPaint_.isValid() || lastPaint_.elapsed() >= kFrameMs) {
            Ask(part);
            return;
        }
        // Held as its bounds: a region of every segment would grow with each.
        held_ |= part;
        if (!frameUp_.isActive()) frameUp_.start(static_cast<int>(kFrameMs - lastPaint_.elapsed()));
    }

    // The part of the widget that the box's last operation touches, or the
    // whole widget when the kept image will be painted again in full (the
    // operation is a clear, or the scale, size or back colour changed).
    QRect LastDrawn() const
    {
        const std::vector<forms::DrawOp>& ops = box_.Ops();
        // Kept() also vouches for the scale: past this line sx_ and sy_ are those of the box as it
        // now is.
        if (ops.empty() || !Kept()) return rect();
        const forms::DrawOp& op = ops.back();
        // A line may run leftwards or upwards, which would give a rectangle of negative size;
        // normalized() puts its corners in order.
        const QRectF at = QRectF(QPointF(op.x1 * sx_, op.y1 * sy_), QPointF(op.x2 * sx_, op.y2 * sy_)).normalized();
        // Pen widths, round caps and a glyph's ink beyond its advance.
        const int margin = op.drawWidth + 3;
        // Rounds outward to whole pixels, then widens: a pen of width 1 gets a margin of 4 on each
        // side. The result is cut to the widget.
        return at.toAlignedRect().adjusted(-margin, -margin, margin, margin) & rect();
    }

protected:
    // The drawing is kept as an image, and a repaint adds only the
    // operations drawn since the last: a graph drawn a segment at a time,
    // yielding after each, costs what it adds.
    void paintEvent(QPaintEvent* event) override
    {
        asked_ = false;
        lastPaint_.start();
        const std::vector<forms::DrawOp>& ops = box_.Ops();
        if (!Kept()) {
            const qreal ratio = devicePixelRatioF();
            kept_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
            kept_.setDevicePixelRatio(ratio);
            kept_.fill(ToQColor(box_.BackColor()));
            clears_ = box_.Clears();
            back_ = box_.BackColor();
            Scale(sx_, sy_);
            painted_ = 0;
            // All of it has changed, not only what this event asks for.
            if (event->rect() != rect()) update();
        }
        if (sx_ != 0 && painted_ < ops.size()) {
            QPainter onto(&kept_);
            PaintOps(onto, ops.data() + painted_, ops.data() + ops.size(), sx_, sy_, 1.0, &texts_);
        }
        painted_ = ops.size();
        const qreal ratio = kept_.devicePixelRatio();
        const QRect r = event->rect();
        QPainter painter(this);
        painter.drawImage(r, kept_, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        QWidget::mousePressEvent(event);
        MouseDown(*event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // The second press of a left double click is the double click alone.
        if (event->button() != Qt::LeftButton) {
            // For the right and middle buttons Qt sends this event in place of the second press,
            // so it is passed on as a press; otherwise one of two quick clicks would be lost.
            MouseDown(*event);
            return;
        }
        events_.Safely([&] {
            if (box_.DblClick) box_.DblClick();
        });
    }

private:
    void MouseDown(const QMouseEvent& event)
    {
        const int button = ButtonOf(event.button());
        // The size test also guards the divisions below against a widget squeezed to nothing.
        if (!button || width() <= 0 || height() <= 0) return;
        const int16_t shift = ShiftMask(event.modifiers());
        // Pixels become units of the box's scale: x 50 in a widget 200 wide with a ScaleWidth of
        // 1000 reaches the handler as 250.
        const auto x = static_cast<float>(event.position().x() * box_.ScaleWidth() / width());
        const auto y = static_cast<float>(event.position().y() * box_.ScaleHeight() / height());
        events_.Safely([&] {
            if (box_.MouseDown) box_.MouseDown(button, shift, x, y);
        });
    }

    // Device pixels per unit of the box's scale; 0 without a scale.
    void Scale(double& sx, double& sy) const
    {
        // A zero on either axis switches off both factors, which also avoids a division by zero.
        // paintEvent tests sx_ alone and relies on this.
        const bool scaled = box_.ScaleWidth() != 0 && box_.ScaleHeight() != 0;
        sx = scaled ? width() / box_.ScaleWidth() : 0;
        sy = scaled ? height() / box_.ScaleHeight() : 0;
    }
    // Whether the kept image is the box's drawing as it now is, or part of it.
    bool Kept() const
    {
        double sx, sy;
        Scale(sx, sy);
        // The factors can be compared exactly, because the same size and scale give the same
        // quotient. The test on painted_ rejects an image that holds more operations than the list
        // now has.
        return !kept_.isNull() && kept_.size() == (QSizeF(size()) * devicePixelRatioF()).toSize() &&
               kept_.devicePixelRatio() == devicePixelRatioF() && clears_ == box_.Clears() &&
               back_ == box_.BackColor() && sx == sx_ && sy == sy_ && painted_ <= box_.Ops().size();
    }

    static constexpr qint64 kFrameMs = 16;

    void Ask(const QRect& part)
    {
        update(part);
        // A hidden widget paints nothing: no paint is waited for.
        asked_ = isVisible();
    }
    void ShowHeld()
    {
        frameUp_.stop();
        if (held_.isEmpty() || events_.Closing()) return;
        Ask(held_);
        held_ = QRect();
    }

    UserEvents& events_;
    forms::PictureBox& box_;
    bool asked_ = false;       // a repaint asked for and not yet painted
    QElapsedTimer lastPaint_;  // since the last paint
    QRect held_;               // drawn since, not yet asked for
    QTimer frameUp_;
    QImage kept_;
    // The box's clear count, back colour and scale as they were when the kept image was begun. A
    // change in one of them makes the image out of date.
    uint64_t clears_ = 0;
    forms::Color back_;
    double sx_ = 0, sy_ = 0;
    size_t painted_ = 0;  // operations in the kept image
    TextRuns texts_{TextRuns::Order::AsGiven};
};

// A mouse press on a frame or list, in twips from its top left corner.
void ForwardMouseDown(UserEvents& events, const std::function<void(int, int, float, float)>& handler, const QMouseEvent& event)
{
    const int button = ButtonOf(event.button());
    if (!button) return;
    const int16_t shift = ShiftMask(event.modifiers());
    const auto x = static_cast<float>(event.position().x() * forms::kTwipsPerPixel);
    const auto y = static_cast<float>(event.position().y() * forms::kTwipsPerPixel);
    events.Safely([&] {
        if (handler) handler(button, shift, x, y);
    });
}

// ---------------------------------------------------------------- texts that fit

// Every caption is read whole at the size and place the form gives its
// control: with the fonts in use, words wrap where the control is tall
// enough, and failing that the font steps down until the text fits (not
// below 70 % of its own size, past which it would not be read either).
void FitFont(QWidget& widget, const QFont& own, const std::function<bool(const QFont&)>& fits)
{
    // The search starts from the control's own font, not from the one the widget has now, so a
    // text that has become shorter gets its full size back.
    QFont font = own;
    if (!fits(font)) {
        const int size = own.pixelSize();
        // From 12 pixels the floor is 84 / 10 = 8, so 11, 10, 9 and 8 are tried. From 8 the
        // quotient is 5 and the 6 holds, so 7 and 6 are tried. If none fits, the last size tried
        // stays.
        const int floor = std::max(6, size * 7 / 10);
        for (int px = size - 1; px >= floor; --px) {
            font.setPixelSize(px);
            if (fits(font)) break;
        }
    }
    // An equal font is not set again, which spares the widget a font change and a new layout.
    if (widget.font() != font) widget.setFont(font);
}

// A text laid out in `area` with word wrap: it must neither run past the
// bottom nor have a word wider than the area.
bool WrappedFits(const QFont& font, const QString& text, const QRect& area, Qt::Alignment align)
{
    if (text.isEmpty()) return true;
    // The height of INT_MAX leaves the text free to run down, so the result is the height it
    // really needs. A word that cannot be broken makes the result wider than the area, and the
    // width test below catches it.
    const QRect need = QFontMetrics(font).boundingRect(QRect(0, 0, area.width(), INT_MAX), int(align) | Qt::TextWordWrap, text);
    return need.width() <= area.width() && need.height() <= area.height();
}

// A one-line text.
bool LineFits(const QFont& font, const QString& text, int width, int height)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= width && metrics.height() <= height;
}

// A check box's or option's caption beside its indicator, on one line.
void FitButtonText(QAbstractButton& button, const QFont& own, QStyle::SubElement contents)
{
    FitFont(button, own, [&](const QFont& f) {
        // The option takes the button's present state, but with the metrics of the font on trial,
        // so the style works out the room beside the indicator for that font and not for the one
        // now set.
        QStyleOptionButton option;
        option.initFrom(&button);
        option.fontMetrics = QFontMetrics(f);
        option.text = button.text();
        const QRect area = button.style()->subElementRect(contents, &option, &button);
        return LineFits(f, button.text(), area.width(), area.height());
    });
}

// A group box that reports presses to the frame's handler after Qt has handled them.
class FrameWidget : public QGroupBox {
public:
    FrameWidget(UserEvents& events, forms::Frame& frame, QWidget* parent) : QGroupBox(parent), events_(events), frame_(frame) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QGroupBox::mousePressEvent(event);
        ForwardMouseDown(events_, frame_.MouseDown, *event);
    }

private:
    UserEvents& events_;
    forms::Frame& frame_;
};

class ListWidget : public QListWidget {
public:
    ListWidget(UserEvents& events, forms::ListBox& list, QWidget* parent) : QListWidget(parent), events_(events), list_(list) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The handler reads the item under the pointer: select it first.
        QListWidget::mousePressEvent(event);
        // The base call above changes the selection, and ListView's connection then puts the row
        // into the model. So the handler finds the new row there as well as in the widget.
        ForwardMouseDown(events_, list_.MouseDown, *event);
    }

private:
    UserEvents& events_;
    forms::ListBox& list_;
};

// A check box whose caption may stand on the left of the box.
class CheckWidget : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    // Made by CheckBoxView::Sync as a child of this widget, which therefore deletes it. It is null
    // while the caption is the button's own text.
    QLabel* leftCaption = nullptr;

protected:
    // With the caption in a label, the button has no text of its own and Qt would take clicks on
    // the box alone. The whole rectangle counts instead, so a click on the caption works too.
    bool hitButton(const QPoint& pos) const override { return leftCaption ? rect().contains(pos) : QCheckBox::hitButton(pos); }
    void resizeEvent(QResizeEvent* event) override
    {
        QCheckBox::resizeEvent(event);
        // The 22 pixels at the right stay free for the box. In a widget narrower than that, the
        // label gets width 0 and not a negative one.
        if (leftCaption) leftCaption->setGeometry(0, 0, std::max(0, width() - 22), height());
    }
};

// ---------------------------------------------------------------- views

class LabelView : public ControlViewBase {
public:
    LabelView(UserEvents& events, forms::Label& label, QWidget* parent) : ControlViewBase(events, label, new QLabel(parent)), label_(label)
    {
        auto* w = static_cast<QLabel*>(widget);
        // A caption that looks like markup is shown as written; left to itself, a QLabel would
        // guess the format from the text.
        w->setTextFormat(Qt::PlainText);
        w->setFocusPolicy(Qt::NoFocus);
    }

protected:
    // With AutoSize, SyncCommon only moves the label, and its size comes from adjustSize in Sync.
    bool SizesItself() const override { return label_.AutoSize(); }
    void Sync() override
    {
        auto* w = static_cast<QLabel*>(widget);
        const QString text = LabelText(label_.Caption());
        if (w->text() != text) w->setText(text);
        Qt::Alignment align = Qt::AlignTop;
        switch (label_.GetAlignment()) {
        case forms::Alignment::Left: align |= Qt::AlignLeft; break;
        case forms::Alignment::Right: align |= Qt::AlignRight; break;
        case forms::Alignment::Center: align |= Qt::AlignHCenter; break;
        }
        w->setAlignment(align);
        // A label that sizes itself must not wrap: its width follows from its text. One of fixed
        // size wraps within the width the form gives it.
        w->setWordWrap(!label_.AutoSize());
        w->setFrameShape(label_.Border() ? QFrame::Box : QFrame::NoFrame);
        // This comes after the text, the wrap and the frame are set, since the size is worked out
        // from them.
        if (label_.AutoSize()) w->adjustSize();
    }
    void FitText() override
    {
        if (label_.AutoSize()) return;
        auto* w = static_cast<QLabel*>(widget);
        // contentsRect leaves out the frame that Sync has just set, so the text is measured
        // against the room really left.
        FitFont(*w, OwnFont(), [&](const QFont& f) { return WrappedFits(f, w->text(), w->contentsRect(), w->alignment()); });
    }

private:
    forms::Label& label_;
};

// The kind of widget is settled here, when the view is made. The methods of TextBoxView afterwards
// tell the two apart by asking the widget, not the model.
QWidget* MakeTextWidget(forms::TextBox& box, QWidget* parent)
{
    if (!box.MultiLine()) return new QLineEdit(parent);
    auto* edit = new QPlainTextEdit(parent);
    // The narrow help box beside the diagram: an edit control's margin, not Qt's wider one.
    edit->document()->setDocumentMargin(1);
    return edit;
}

class TextBoxView : public ControlViewBase {
public:
    TextBoxView(UserEvents& events, forms::TextBox& box, QWidget* parent) : ControlViewBase(events, box, MakeTextWidget(box, parent)), box_(box)
    {
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            // textEdited comes from the user's typing and not from setText, so what Sync writes
            // does not come back as an edit.
            QObject::connect(line, &QLineEdit::textEdited, line, [this](const QString& text) {
                if (syncing) return;
                this->events.Safely([&] { box_.UserEdit(S(text)); });
                // The handler may have changed or refused the text; this shows what the model now
                // holds.
                RefreshNow();
            });
        } else {
            auto* edit = static_cast<QPlainTextEdit*>(widget);
            // This editor has no signal for typing alone, and textChanged also follows text set by
            // the program. Here the blocked signals and the syncing flag keep Sync's own writes
            // from being reported as edits.
            QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, edit] {
                if (syncing) return;
                this->events.Safely([&] { box_.UserEdit(ToProgramText(edit->toPlainText())); });
            });
        }
    }

protected:
    void Sync() override
    {
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            const QString text = Q(box_.Text());
            // Writing the same text again would send the cursor to the end, which would disturb
            // someone typing in the middle.
            if (line->text() != text) line->setText(text);
            line->setReadOnly(box_.Locked());
            return;
        }
        auto* edit = static_cast<QPlainTextEdit*>(widget);
        const QString text = FromProgramText(box_.Text());
        const QString shown = edit->toPlainText();
        if (shown != text) {
            // The test for an empty box is needed because every text starts with the empty one. A
            // first text is thus set whole and seen from its top, not scrolled to its end.
            if (!shown.isEmpty() && text.startsWith(shown)) {
                // Text added at the end (a report or an echo): follow it.
                QTextCursor cursor(edit->document());
                cursor.movePosition(QTextCursor::End);
                // With "Go" shown and "Going" wanted, only "ing" is inserted. The cursor works on
                // the document, so this succeeds even when the box is locked against the user.
                cursor.insertText(text.mid(shown.size()));
                edit->moveCursor(QTextCursor::End);
                edit->ensureCursorVisible();
            } else {
                edit->setPlainText(text);
            }
        }
        edit->setReadOnly(box_.Locked());
        edit->setVerticalScrollBarPolicy(box_.VerticalScrollBar() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Without a scroll bar the lines are not wrapped, and FitText relies on this when it
        // measures them one by one.
        edit->setLineWrapMode(box_.VerticalScrollBar() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }
    // A box without a scroll bar (the help beside the diagram) shows all its
    // lines whole.
    void FitText() override
    {
        auto* edit = qobject_cast<QPlainTextEdit*>(widget);
        if (!edit || box_.VerticalScrollBar()) return;
        const QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
        // The margin counts on both sides: with the 1 set in MakeTextWidget it comes to 2, and the
        // widest line must then leave 4 pixels of the area free.
        const double margin = 2 * edit->document()->documentMargin();
        const QRect area = edit->contentsRect();
        FitFont(*edit, OwnFont(), [&](const QFont& f) {
            const QFontMetricsF metrics(f);
            double widest = 0;
            for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
            // A line of the editor takes the font's line spacing; its caret a pixel more.
            return widest + margin + 2 <= area.width() && lines.size() * metrics.lineSpacing() + margin <= area.height();
        });
    }

private:
    forms::TextBox& box_;
};

class CheckBoxView : public ControlViewBase {
public:
    CheckBoxView(UserEvents& events, forms::CheckBox& box, QWidget* parent) : ControlViewBase(events, box, new CheckWidget(parent)), box_(box)
    {
        auto* w = static_cast<CheckWidget*>(widget);
        QObject::connect(w, &QCheckBox::clicked, w, [this, w] {
            if (syncing) return;
            // The model's grey value 2 is not sent from here. A click on a grey box moves Qt on to
            // the checked state, which gives 1.
            const int value = w->checkState() == Qt::Checked ? 1 : 0;
            this->events.Safely([&] { box_.SetValue(value); });
            RefreshNow();
        });
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<CheckWidget*>(widget);
        const QString caption = Q(box_.Caption());
        if (box_.CaptionLeft()) {
            // The label is made in the first Sync that finds the caption on the left; later ones
            // only renew its text.
            if (!w->leftCaption) {
                w->leftCaption = new QLabel(w);
                w->leftCaption->setTextFormat(Qt::PlainText);
                // Clicks pass through the label to the check box, whose hitButton accepts them
                // over its whole area.
                w->leftCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
                // A direction set on the label itself is not replaced by the one its parent gets
                // below, so the caption still reads from left to right.
                w->leftCaption->setLayoutDirection(Qt::LeftToRight);
                w->leftCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                // The check box may have had its size before the label existed, so resizeEvent
                // cannot be relied on to place it this first time.
                w->leftCaption->setGeometry(0, 0, std::max(0, w->width() - 22), w->height());
                w->leftCaption->show();
                // Right to left puts the box at the right; the caption is a label of its own.
                w->setLayoutDirection(Qt::RightToLeft);
                w->setText(QString());
            }
            w->leftCaption->setText(caption);
        } else if (w->text() != caption) {
            w->setText(caption);
        }
        // The third state is allowed only while the model is at 2. Otherwise Qt would step through
        // it, and a click on an empty box would turn it grey.
        w->setTristate(box_.Value() == 2);
        w->setCheckState(box_.Value() == 2 ? Qt::PartiallyChecked : box_.Value() == 1 ? Qt::Checked : Qt::Unchecked);
    }
    void FitText() override
    {
        auto* w = static_cast<CheckWidget*>(widget);
        if (QLabel* caption = w->leftCaption) {
            caption->setWordWrap(true);
            // The font is fitted on the label, since the button's own text is empty here. This
            // caption may wrap, while one beside the box must fit on one line.
            FitFont(*caption, OwnFont(), [&](const QFont& f) {
                return WrappedFits(f, caption->text(), caption->contentsRect(), caption->alignment());
            });
            return;
        }
        FitButtonText(*w, OwnFont(), QStyle::SE_CheckBoxContents);
    }

private:
    forms::CheckBox& box_;
};

class OptionView : public ControlViewBase {
public:
    OptionView(UserEvents& events, forms::OptionButton& option, QWidget* parent)
        : ControlViewBase(events, option, new QRadioButton(parent)), option_(option)
    {
        auto* w = static_cast<QRadioButton*>(widget);
        // The model clears the other options of the group.
        w->setAutoExclusive(false);
        QObject::connect(w, &QRadioButton::clicked, w, [this] {
            if (syncing) return;
            // A click on an option that is already on would switch it off in Qt, as auto-exclusion
            // is disabled. The model is told true in either case, and the refresh puts the mark
            // back.
            this->events.Safely([&] { option_.SetValue(true); });
            RefreshNow();
        });
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<QRadioButton*>(widget);
        const QString caption = Q(option_.Caption());
        if (w->text() != caption) w->setText(caption);
        w->setChecked(option_.Value());
    }
    void FitText() override { FitButtonText(*static_cast<QRadioButton*>(widget), OwnFont(), QStyle::SE_RadioButtonContents); }

private:
    forms::OptionButton& option_;
};

class ComboView : public ControlViewBase {
public:
    ComboView(UserEvents& events, forms::ComboBox& combo, QWidget* parent) : ControlViewBase(events, combo, new QComboBox(parent)), combo_(combo)
    {
        auto* w = static_cast<QComboBox*>(widget);
        // This must come before the connections below: lineEdit() gives null for a box that is not
        // editable.
        w->setEditable(combo.Style() != forms::ComboStyle::DropDownList);
        // Enter must not add the typed text to Qt's list, which would then no longer match the
        // model's items.
        w->setInsertPolicy(QComboBox::NoInsert);
        // activated reports a choice made by the user, even of the entry already shown. Setting
        // the index from Sync does not send it.
        QObject::connect(w, &QComboBox::activated, w, [this](int index) {
            if (syncing) return;
            this->events.Safely([&] { combo_.SetListIndex(index); });
            RefreshNow();
        });
        if (QLineEdit* line = w->lineEdit()) {
            QObject::connect(line, &QLineEdit::textEdited, w, [this](const QString& text) {
                if (syncing) return;
                this->events.Safely([&] { combo_.UserEdit(S(text)); });
                RefreshNow();
            });
        }
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<QComboBox*>(widget);
        // items_ is the list as last put in the widget. The widget is refilled only when that
        // differs, because clear() also drops the current index and the text, which the steps
        // below then set again.
        if (items_ != combo_.Items()) {
            w->clear();
            for (const std::string& item : combo_.Items()) w->addItem(Q(item));
            items_ = combo_.Items();
        }
        // The index goes before the text: setting it copies the entry into the edit field and
        // would overwrite a typed text set earlier. A ListIndex of -1 leaves no entry chosen.
        if (w->currentIndex() != combo_.ListIndex()) w->setCurrentIndex(combo_.ListIndex());
        if (w->isEditable() && w->currentText() != Q(combo_.Text())) {
            w->setEditText(Q(combo_.Text()));
            // A text too long for the box shows from its start.
            w->lineEdit()->setCursorPosition(0);
        }
    }
    // The text shown fits the box where a smaller font lets it (the device
    // path of a USB adaptor); the list opens as wide as its entries.
    void FitText() override
    {
        auto* w = static_cast<QComboBox*>(widget);
        // From this option the style works out the edit field, without the arrow button. The text
        // must leave 4 pixels of that width free.
        QStyleOptionComboBox option;
        option.initFrom(w);
        option.editable = w->isEditable();
        const int room = w->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w).width();
        FitFont(*w, OwnFont(), [&](const QFont& f) { return LineFits(f, w->currentText(), room - 4, w->height()); });
    }

private:
    forms::ComboBox& combo_;
    std::vector<std::string> items_;
};

class ListView : public ControlViewBase {
public:
    ListView(UserEvents& events, forms::ListBox& list, QWidget* parent)
        : ControlViewBase(events, list, new ListWidget(events, list, parent)), list_(list)
    {
        auto* w = static_cast<ListWidget*>(widget);
        // The user's choice is what is selected: the list's current row
        // alone moves when it takes the focus, with nothing chosen.
        QObject::connect(w, &QListWidget::itemSelectionChanged, w, [this, w] {
            if (syncing) return;
            const QList<QListWidgetItem*> chosen = w->selectedItems();
            // An emptied selection is not reported, so the model keeps its index.
            if (chosen.isEmpty()) return;
            const int row = w->row(chosen.front());
            this->events.Safely([&] { list_.SetListIndex(row); });
        });
        QObject::connect(w, &QListWidget::itemDoubleClicked, w, [this] {
            if (syncing) return;
            this->events.Safely([&] {
                if (list_.DblClick) list_.DblClick();
            });
        });
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<ListWidget*>(widget);
        if (items_ != list_.Items()) {
            w->clear();
            for (const std::string& item : list_.Items()) w->addItem(Q(item));
            items_ = list_.Items();
        }
        // Qt keeps the selection and the current row apart. With the focus on row 0 and nothing
        // selected, chosen is -1 while currentRow() is 0, so both are compared with the model.
        const int chosen = w->selectedItems().isEmpty() ? -1 : w->row(w->selectedItems().front());
        if (chosen != list_.ListIndex() || w->currentRow() != list_.ListIndex()) {
            w->setCurrentRow(list_.ListIndex());
            // An index below 0 means that no row is chosen, and any highlight left is removed.
            if (list_.ListIndex() < 0) w->clearSelection();
        }
    }

private:
    forms::ListBox& list_;
    std::vector<std::string> items_;
};

class ButtonView : public ControlViewBase {
public:
    ButtonView(UserEvents& events, forms::CommandButton& button, QWidget* parent)
        : ControlViewBase(events, button, new QPushButton(parent)), button_(button)
    {
        auto* w = static_cast<QPushButton*>(widget);
        // Enter and Escape are the form's, through its default and cancel buttons.
        w->setAutoDefault(false);
        QObject::connect(w, &QPushButton::clicked, w, [this] {
            if (syncing) return;
            this->events.PressButton(button_);
        });
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<QPushButton*>(widget);
        const QString caption = Q(button_.Caption());
        if (w->text() != caption) w->setText(caption);
    }
    void FitText() override
    {
        auto* w = static_cast<QPushButton*>(widget);
        // The margin is taken once for each side: with a margin of 4, a button 80 wide leaves 72
        // for its caption.
        const int margin = 2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
        FitFont(*w, OwnFont(), [&](const QFont& f) { return LineFits(f, w->text(), w->width() - margin, w->height()); });
    }

private:
    forms::CommandButton& button_;
};

class FrameView : public ControlViewBase {
public:
    FrameView(UserEvents& events, forms::Frame& frame, QWidget* parent)
        : ControlViewBase(events, frame, new FrameWidget(events, frame, parent)), frame_(frame)
    {
        widget->setFocusPolicy(Qt::NoFocus);
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<QGroupBox*>(widget);
        const QString caption = Q(frame_.Caption());
        if (w->title() != caption) w->setTitle(caption);
    }
    // The title only: the controls in the frame have fonts of their own.
    void FitText() override
    {
        auto* w = static_cast<QGroupBox*>(widget);
        // 16 pixels of the width are kept back from the title.
        FitFont(*w, OwnFont(), [&](const QFont& f) { return LineFits(f, w->title(), w->width() - 16, w->height()); });
    }

private:
    forms::Frame& frame_;
};

class ScrollView : public ControlViewBase {
public:
    ScrollView(UserEvents& events, forms::ScrollBar& bar, QWidget* parent)
        : ControlViewBase(events, bar,
                          new QScrollBar(bar.GetOrientation() == forms::Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical, parent)),
          bar_(bar)
    {
        auto* w = static_cast<QScrollBar*>(widget);
        // The form's keys scroll it; focus would make it take the arrows twice.
        w->setFocusPolicy(Qt::NoFocus);
        // Qt sends this after the slider's position has moved but before its value follows. That
        // is why the position is read here, and why it can still be corrected at the end.
        QObject::connect(w, &QAbstractSlider::actionTriggered, w, [this, w](int action) {
            if (syncing || action == QAbstractSlider::SliderNoAction) return;
            const int value = FromQt(w->sliderPosition());
            // Moves while the thumb is held go to UserScroll; arrows, page clicks and other steps
            // go to UserChange. The end of a drag is reported as a change by sliderReleased below.
            const bool dragging = action == QAbstractSlider::SliderMove && w->isSliderDown();
            this->events.Safely([&] {
                if (dragging) bar_.UserScroll(value);
                else bar_.UserChange(value);
            });
            // The handler may have set the bar itself: the model's value wins.
            QSignalBlocker block(w);
            // Qt takes the new value from the position once this handler returns, so setting the
            // position is enough to overrule the user's step.
            w->setSliderPosition(ToQt(bar_.Value()));
        });
        QObject::connect(w, &QAbstractSlider::sliderReleased, w, [this, w] {
            if (syncing) return;
            const int value = FromQt(w->value());
            this->events.Safely([&] { bar_.UserChange(value); });
            RefreshNow();
        });
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<QScrollBar*>(widget);
        // Qt wants its minimum below its maximum: a bar whose Min is the larger
        // (the zoom, 5600 at the left) runs on negated values.
        reversed_ = bar_.Min() > bar_.Max();
        // reversed_ must be set before this, since ToQt reads it. With Min 5600 and a Max of 100,
        // the range is -5600 to -100, and a value of 2000 stands at -2000.
        w->setRange(ToQt(bar_.Min()), ToQt(bar_.Max()));
        w->setSingleStep(bar_.SmallChange());
        w->setPageStep(bar_.LargeChange());
        // The value comes after the range, because Qt limits it to the range in force at that
        // moment.
        w->setValue(ToQt(bar_.Value()));
    }

private:
    // Negation undoes itself, so the same rule serves in both directions.
    int ToQt(int v) const { return reversed_ ? -v : v; }
    int FromQt(int v) const { return reversed_ ? -v : v; }
    forms::ScrollBar& bar_;
    bool reversed_ = false;
};

class PictureView : public ControlViewBase {
public:
    PictureView(UserEvents& events, forms::PictureBox& box, QWidget* parent)
        : ControlViewBase(events, box, new PictureWidget(events, box, parent))
    {
    }

    // A new operation: only what it touches changes on the screen.
    void Redrawn(forms::Control&) override
    {
        auto* w = static_cast<PictureWidget*>(widget);
        w->Show(w->LastDrawn());
    }

protected:
    // Repaints are coalesced: a diagram of many operations paints once.
    void Sync() override
    {
        auto* w = static_cast<PictureWidget*>(widget);
        w->Show(w->rect());
    }
};

class TimerView : public ControlViewBase {
public:
    // With no widget, Refresh comes down to Sync alone: SyncCommon returns at once and FitText is
    // not called.
    TimerView(UserEvents& events, forms::Timer& timer) : ControlViewBase(events, timer, nullptr), timer_(timer)
    {
        // Qt's default timer may be off by five percent of the interval; this kind aims at the
        // millisecond.
        qtimer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&qtimer_, &QTimer::timeout, &qtimer_, [this] {
            // A tick whose handler yields must not start again inside itself.
            if (firing_) return;
            // Ticks that arrive while the handler runs are dropped, not saved for later.
            firing_ = true;
            this->events.Safely([&] { timer_.Fire(); });
            firing_ = false;
        });
    }

protected:
    void Sync() override
    {
        const bool run = timer_.Enabled() && timer_.Interval() > 0;
        // start() begins the interval anew, so it is called only when the timer was stopped or its
        // interval changed. Otherwise each refresh would put the next tick off.
        if (run && (!running_ || interval_ != timer_.Interval())) qtimer_.start(timer_.Interval());
        else if (!run && running_) qtimer_.stop();
        running_ = run;
        interval_ = timer_.Interval();
    }

private:
    forms::Timer& timer_;
    QTimer qtimer_;
    bool running_ = false;
    bool firing_ = false;
    int interval_ = -1;
};

}  // namespace

// ---------------------------------------------------------------- ControlViewBase

ControlViewBase::ControlViewBase(UserEvents& events_, forms::Control& control_, QWidget* widget_)
    : events(events_), control(control_), widget(widget_)
{
}

ControlViewBase::~ControlViewBase() = default;

void ControlViewBase::Refresh(forms::Control&)
{
    if (events.Closing()) return;
    syncing = true;
    {
        // Optional because a timer has no widget to block. The blocker ends with this inner block,
        // before syncing is cleared.
        std::optional<QSignalBlocker> block;
        if (widget) block.emplace(widget);
        // The order matters: this call sets the size and font, Sync the text, and only then can
        // FitText measure one against the other.
        SyncCommon();
        Sync();
        if (widget) FitText();
    }
    syncing = false;
}

// The font the control asks for, from which each fit starts. The widget's own font may already be
// a reduced one.
QFont ControlViewBase::OwnFont() const { return MakeQFont(control.GetFont()); }

void ControlViewBase::Focus(forms::Control&)
{
    if (widget) widget->setFocus(Qt::OtherFocusReason);
}

void ControlViewBase::Raise(forms::Control&)
{
    if (widget) widget->raise();
}

void ControlViewBase::SyncCommon()
{
    if (!widget) return;
    const int left = Px(control.Left()), top = Px(control.Top());
    // Both edges are converted and then subtracted, rather than the width converted by itself.
    // Controls that share an edge on the form then share it in pixels too, with no gap or overlap
    // from rounding.
    const int width = std::max(0, Px(control.Left() + control.Width()) - left);
    const int height = std::max(0, Px(control.Top() + control.Height()) - top);
    // The model's font is compared with the one last taken from the model, not with the widget's,
    // which FitFont may have made smaller. Comparing with the widget's would reset a fitted font
    // at each refresh.
    if (!font_ || !(*font_ == control.GetFont())) {
        widget->setFont(MakeQFont(control.GetFont()));
        font_ = control.GetFont();
    }
    const auto colours = std::make_tuple(control.ForeColor(), control.BackColor(), control.HasBackColor());
    if (!colours_ || *colours_ != colours) {
        // Starting from the application's palette drops an earlier back colour when the control no
        // longer has one.
        QPalette palette = QApplication::palette(widget);
        const QColor fore = ToQColor(control.ForeColor());
        // The disabled colours are left as the style has them, so a disabled control still shows
        // grey text. The back colour below is set for all states.
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(QPalette::Active, role, fore);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(QPalette::Inactive, role, fore);
        if (control.HasBackColor()) {
            const QColor back = ToQColor(control.BackColor());
            for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, back);
        }
        // A picture box covers its whole area itself, so filling it first would be wasted.
        widget->setAutoFillBackground(control.HasBackColor() && control.Kind() != forms::ControlKind::PictureBox);
        widget->setPalette(palette);
        colours_ = colours;
    }
    if (SizesItself()) widget->move(left, top);
    else widget->setGeometry(left, top, width, height);
    widget->setEnabled(control.Enabled());
    const QString tip = Q(control.ToolTip());
    if (widget->toolTip() != tip) widget->setToolTip(tip);
    // Place, font and colours are set before the widget is shown.
    widget->setVisible(control.Visible());
}

// The casts rely on Kind() naming the control's real class. The timer is given no parent, as it
// has no widget to put in one.
std::unique_ptr<ControlViewBase> MakeView(UserEvents& events, forms::Control& c, QWidget* parent)
{
    using K = forms::ControlKind;
    switch (c.Kind()) {
    case K::Label: return std::make_unique<LabelView>(events, static_cast<forms::Label&>(c), parent);
    case K::TextBox: return std::make_unique<TextBoxView>(events, static_cast<forms::TextBox&>(c), parent);
    case K::CheckBox: return std::make_unique<CheckBoxView>(events, static_cast<forms::CheckBox&>(c), parent);
    case K::OptionButton: return std::make_unique<OptionView>(events, static_cast<forms::OptionButton&>(c), parent);
    case K::ComboBox: return std::make_unique<ComboView>(events, static_cast<forms::ComboBox&>(c), parent);
    case K::ListBox: return std::make_unique<ListView>(events, static_cast<forms::ListBox&>(c), parent);
    case K::CommandButton: return std::make_unique<ButtonView>(events, static_cast<forms::CommandButton&>(c), parent);
    case K::Frame: return std::make_unique<FrameView>(events, static_cast<forms::Frame&>(c), parent);
    case K::ScrollBar: return std::make_unique<ScrollView>(events, static_cast<forms::ScrollBar&>(c), parent);
    case K::PictureBox: return std::make_unique<PictureView>(events, static_cast<forms::PictureBox&>(c), parent);
    case K::Timer: return std::make_unique<TimerView>(events, static_cast<forms::Timer&>(c));
    }
    // Reached only by a kind without a case above, so a caller must be ready for null.
    return nullptr;
}

}  // namespace tanvo::platform
