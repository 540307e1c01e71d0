/*
 * Shows the program's forms as Qt windows and carries the user's input back to them. The Hub makes
 * one FormHost per form on demand; the host builds the window, the menus and one view per control.
 * A model's Refresh copies its state into the widget, while a widget's signal goes through
 * Hub::Safely into the model, whose value then wins. Keys and focus changes are caught for the
 * whole application by the Hub, which passes keys to the form before the widget and validates a
 * text box that is being left. The flags syncing, validating and closing keep these paths from
 * setting each other off.
 */
#include "platform/qt/qt_windows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/errors.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_support.h"

namespace tanvo::platform {

namespace {

// ---------------------------------------------------------------- windows

class MainWindowWidget : public QMainWindow {
public:
    explicit MainWindowWidget(FormHost& host) : host_(host) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The program decides: its unload handler ends it or the form hides.
        event->ignore();
        host_.UserClose();
    }

private:
    FormHost& host_;
};

class DialogWidget : public QWidget {
public:
    DialogWidget(FormHost& host, QWidget* owner, Qt::WindowFlags flags) : QWidget(owner, flags), host_(host) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Ignoring the event keeps Qt from closing the window on its own; the form's own close
        // handling decides what happens to it.
        event->ignore();
        host_.UserClose();
    }

private:
    FormHost& host_;
};

// The buttons as separate bits. The callers drop a press that gives 0, so the extra buttons of a
// mouse reach no handler.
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
    PictureWidget(Hub& hub, forms::PictureBox& box, QWidget* parent) : QWidget(parent), hub_(hub), box_(box)
    {
        // Focus by click as well as by Tab, so that a picture can become the form's active
        // control.
        setFocusPolicy(Qt::StrongFocus);
        // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
        // rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Comes before the early return below: even a picture without a usable scale must fill its
        // area.
        painter.fillRect(rect(), ToQColor(box_.BackColor()));
        if (box_.ScaleWidth() == 0 || box_.ScaleHeight() == 0) return;
        PaintOps(painter, box_.Ops(), width() / box_.ScaleWidth(), height() / box_.ScaleHeight(), 1.0);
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
            // A double click replaces the second press in Qt. For the other buttons it is passed
            // on as an ordinary press, so a quick pair of right clicks gives two MouseDown calls.
            MouseDown(*event);
            return;
        }
        hub_.Safely([&] {
            if (box_.DblClick) box_.DblClick();
        });
    }

private:
    // Positions are turned from pixels into the box's own scale: 50 pixels into a widget 200 wide,
    // with a ScaleWidth of 3000, give x = 750.
    void MouseDown(const QMouseEvent& event)
    {
        const int button = ButtonOf(event.button());
        // An empty widget is refused here because the size is the divisor below.
        if (!button || width() <= 0 || height() <= 0) return;
        const int16_t shift = ShiftMask(event.modifiers());
        const auto x = static_cast<float>(event.position().x() * box_.ScaleWidth() / width());
        const auto y = static_cast<float>(event.position().y() * box_.ScaleHeight() / height());
        hub_.Safely([&] {
            if (box_.MouseDown) box_.MouseDown(button, shift, x, y);
        });
    }

    Hub& hub_;
    forms::PictureBox& box_;
};

// A mouse press on a frame or list, in twips from its top left corner.
void ForwardMouseDown(Hub& hub, const std::function<void(int, int, float, float)>& handler, const QMouseEvent& event)
{
    const int button = ButtonOf(event.button());
    if (!button) return;
    const int16_t shift = ShiftMask(event.modifiers());
    // 10 pixels give 150 twips. Unlike a picture, these controls have no scale of their own to
    // apply.
    const auto x = static_cast<float>(event.position().x() * forms::kTwipsPerPixel);
    const auto y = static_cast<float>(event.position().y() * forms::kTwipsPerPixel);
    hub.Safely([&] {
        if (handler) handler(button, shift, x, y);
    });
}

class FrameWidget : public QGroupBox {
public:
    FrameWidget(Hub& hub, forms::Frame& frame, QWidget* parent) : QGroupBox(parent), hub_(hub), frame_(frame) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QGroupBox::mousePressEvent(event);
        ForwardMouseDown(hub_, frame_.MouseDown, *event);
    }

private:
    Hub& hub_;
    forms::Frame& frame_;
};

class ListWidget : public QListWidget {
public:
    ListWidget(Hub& hub, forms::ListBox& list, QWidget* parent) : QListWidget(parent), hub_(hub), list_(list) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The handler reads the item under the pointer: select it first.
        QListWidget::mousePressEvent(event);
        ForwardMouseDown(hub_, list_.MouseDown, *event);
    }

private:
    Hub& hub_;
    forms::ListBox& list_;
};

// A check box whose caption may stand on the left of the box.
class CheckWidget : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    // Null while the caption is drawn by the check box itself. CheckBoxView::Sync makes the label
    // when the caption first stands on the left; it is a child widget, so Qt deletes it with the
    // box.
    QLabel* leftCaption = nullptr;

protected:
    // With the caption in a separate label the check box has no text of its own, and Qt would take
    // clicks on little more than the square. Here the whole rectangle counts.
    bool hitButton(const QPoint& pos) const override { return leftCaption ? rect().contains(pos) : QCheckBox::hitButton(pos); }
    void resizeEvent(QResizeEvent* event) override
    {
        QCheckBox::resizeEvent(event);
        // Keeps 22 pixels free at the right for the box. CheckBoxView::Sync uses the same width
        // when it makes the label; the two must agree.
        if (leftCaption) leftCaption->setGeometry(0, 0, std::max(0, width() - 22), height());
    }
};

// ---------------------------------------------------------------- views

class LabelView : public ControlViewBase {
public:
    LabelView(FormHost& host, forms::Label& label, QWidget* parent) : ControlViewBase(host, label, new QLabel(parent)), label_(label)
    {
        auto* w = static_cast<QLabel*>(widget);
        // Without this a caption that looks like markup would be shown as rich text.
        w->setTextFormat(Qt::PlainText);
        w->setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Makes SyncCommon only move the label. Its size comes from adjustSize in Sync, which would
    // otherwise be overwritten by the model's width and height.
    bool SizesItself() const override { return label_.AutoSize(); }
    void Sync() override
    {
        auto* w = static_cast<QLabel*>(widget);
        const QString text = FromProgramText(label_.Caption());
        if (w->text() != text) w->setText(text);
        Qt::Alignment align = Qt::AlignTop;
        switch (label_.GetAlignment()) {
        case forms::Alignment::Left: align |= Qt::AlignLeft; break;
        case forms::Alignment::Right: align |= Qt::AlignRight; break;
        case forms::Alignment::Center: align |= Qt::AlignHCenter; break;
        }
        w->setAlignment(align);
        // A label that sizes itself breaks only at the line breaks in its text; one of fixed size
        // wraps at its width.
        w->setWordWrap(!label_.AutoSize());
        w->setFrameShape(label_.Border() ? QFrame::Box : QFrame::NoFrame);
        // Must follow the text, wrapping and frame set above. The font is already in place, since
        // Refresh runs SyncCommon before Sync.
        if (label_.AutoSize()) w->adjustSize();
    }

private:
    forms::Label& label_;
};

// MultiLine is read once, when the view is made. TextBoxView later tells the two kinds apart by
// casting the widget.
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
    TextBoxView(FormHost& host, forms::TextBox& box, QWidget* parent) : ControlViewBase(host, box, MakeTextWidget(box, parent)), box_(box)
    {
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            // textEdited reports the user's typing and not setText. The refresh afterwards shows
            // what the model made of the text, which may differ from what was typed.
            QObject::connect(line, &QLineEdit::textEdited, line, [this](const QString& text) {
                if (syncing) return;
                this->host.hub.Safely([&] { box_.UserEdit(S(text)); });
                RefreshNow();
            });
        } else {
            auto* edit = static_cast<QPlainTextEdit*>(widget);
            // Unlike a line edit's textEdited, textChanged also fires when the program sets the
            // text, so the syncing test matters here.
            QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, edit] {
                if (syncing) return;
                this->host.hub.Safely([&] { box_.UserEdit(ToProgramText(edit->toPlainText())); });
            });
        }
    }

protected:
    void Sync() override
    {
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            const QString text = Q(box_.Text());
            // Setting the same text again would still send the cursor to the end, so a refresh
            // during typing must leave equal text alone.
            if (line->text() != text) line->setText(text);
            line->setReadOnly(box_.Locked());
            return;
        }
        auto* edit = static_cast<QPlainTextEdit*>(widget);
        // Compared with Qt's line breaks, as toPlainText returns them; with "\r\n" a text of
        // several lines would look changed at each refresh.
        const QString text = FromProgramText(box_.Text());
        const QString shown = edit->toPlainText();
        if (shown != text) {
            if (!shown.isEmpty() && text.startsWith(shown)) {
                // Text added at the end (a report or an echo): follow it.
                QTextCursor cursor(edit->document());
                cursor.movePosition(QTextCursor::End);
                // Only the new part goes in: with "ab" shown and "abcd" wanted, "cd" is inserted.
                // Replacing the whole text would throw the scroll position back to the top.
                cursor.insertText(text.mid(shown.size()));
                edit->moveCursor(QTextCursor::End);
                edit->ensureCursorVisible();
            } else {
                edit->setPlainText(text);
            }
        }
        edit->setReadOnly(box_.Locked());
    }

private:
    forms::TextBox& box_;
};

class CheckBoxView : public ControlViewBase {
public:
    CheckBoxView(FormHost& host, forms::CheckBox& box, QWidget* parent) : ControlViewBase(host, box, new CheckWidget(parent)), box_(box)
    {
        auto* w = static_cast<CheckWidget*>(widget);
        QObject::connect(w, &QCheckBox::clicked, w, [this, w] {
            if (syncing) return;
            // A click yields only 0 or 1; the value 2 can come from the program alone.
            const int value = w->checkState() == Qt::Checked ? 1 : 0;
            this->host.hub.Safely([&] { box_.SetValue(value); });
            // Qt has already changed its own mark by now. The refresh puts back the model's value
            // where the handler decided otherwise.
            RefreshNow();
        });
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<CheckWidget*>(widget);
        const QString caption = Q(box_.Caption());
        if (box_.CaptionLeft()) {
            if (!w->leftCaption) {
                w->leftCaption = new QLabel(w);
                w->leftCaption->setTextFormat(Qt::PlainText);
                w->leftCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
                // Set on the label itself, or it would take over the right-to-left direction that
                // the check box is given below.
                w->leftCaption->setLayoutDirection(Qt::LeftToRight);
                w->leftCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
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
        // The third state is on only while the model holds 2. Otherwise clicks on the box would
        // cycle through the grey state as well.
        w->setTristate(box_.Value() == 2);
        w->setCheckState(box_.Value() == 2 ? Qt::PartiallyChecked : box_.Value() == 1 ? Qt::Checked : Qt::Unchecked);
    }

private:
    forms::CheckBox& box_;
};

class OptionView : public ControlViewBase {
public:
    OptionView(FormHost& host, forms::OptionButton& option, QWidget* parent)
        : ControlViewBase(host, option, new QRadioButton(parent)), option_(option)
    {
        auto* w = static_cast<QRadioButton*>(widget);
        // The model clears the other options of the group.
        w->setAutoExclusive(false);
        QObject::connect(w, &QRadioButton::clicked, w, [this] {
            if (syncing) return;
            this->host.hub.Safely([&] { option_.SetValue(true); });
            // Without auto-exclusion a click on an option that is already set clears Qt's mark.
            // The model still says true, and this refresh brings the mark back.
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

private:
    forms::OptionButton& option_;
};

class ComboView : public ControlViewBase {
public:
    ComboView(FormHost& host, forms::ComboBox& combo, QWidget* parent) : ControlViewBase(host, combo, new QComboBox(parent)), combo_(combo)
    {
        auto* w = static_cast<QComboBox*>(widget);
        // The style is read once. A DropDownList has no line edit, so the typing handler below is
        // connected only for the other styles.
        w->setEditable(combo.Style() != forms::ComboStyle::DropDownList);
        // The items belong to the model; by default Enter in an editable combo would add the typed
        // text to Qt's list.
        w->setInsertPolicy(QComboBox::NoInsert);
        // activated comes from the user's choice and not from setCurrentIndex. It also comes when
        // the same item is chosen again, which the model is told as well.
        QObject::connect(w, &QComboBox::activated, w, [this](int index) {
            if (syncing) return;
            this->host.hub.Safely([&] { combo_.SetListIndex(index); });
            RefreshNow();
        });
        if (QLineEdit* line = w->lineEdit()) {
            QObject::connect(line, &QLineEdit::textEdited, w, [this](const QString& text) {
                if (syncing) return;
                this->host.hub.Safely([&] { combo_.UserEdit(S(text)); });
                RefreshNow();
            });
        }
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<QComboBox*>(widget);
        // items_ is a copy of what the widget holds. Comparing with it avoids refilling the list,
        // and losing its state, on a refresh that has another cause.
        if (items_ != combo_.Items()) {
            w->clear();
            for (const std::string& item : combo_.Items()) w->addItem(Q(item));
            items_ = combo_.Items();
        }
        // Filling the list changes Qt's current index, so the index is set after the items. An
        // index of -1 shows no item.
        if (w->currentIndex() != combo_.ListIndex()) w->setCurrentIndex(combo_.ListIndex());
        // The text comes last because setting the index also replaces the edit text. A typed text
        // that matches no item is restored here.
        if (w->isEditable() && w->currentText() != Q(combo_.Text())) w->setEditText(Q(combo_.Text()));
    }

private:
    forms::ComboBox& combo_;
    std::vector<std::string> items_;
};

class ListView : public ControlViewBase {
public:
    ListView(FormHost& host, forms::ListBox& list, QWidget* parent)
        : ControlViewBase(host, list, new ListWidget(host.hub, list, parent)), list_(list)
    {
        auto* w = static_cast<ListWidget*>(widget);
        // Follows the arrow keys as well as the mouse. A row of -1 means that the list lost its
        // current item, which is not a choice by the user.
        QObject::connect(w, &QListWidget::currentRowChanged, w, [this](int row) {
            if (syncing || row < 0) return;
            this->host.hub.Safely([&] { list_.SetListIndex(row); });
        });
        QObject::connect(w, &QListWidget::itemDoubleClicked, w, [this] {
            if (syncing) return;
            this->host.hub.Safely([&] {
                if (list_.DblClick) list_.DblClick();
            });
        });
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<ListWidget*>(widget);
        // Works as in the combo: the items are refilled only when they differ, and the current row
        // is set afterwards because clear() drops it.
        if (items_ != list_.Items()) {
            w->clear();
            for (const std::string& item : list_.Items()) w->addItem(Q(item));
            items_ = list_.Items();
        }
        if (w->currentRow() != list_.ListIndex()) {
            w->setCurrentRow(list_.ListIndex());
            if (list_.ListIndex() < 0) w->clearSelection();
        }
    }

private:
    forms::ListBox& list_;
    std::vector<std::string> items_;
};

class ButtonView : public ControlViewBase {
public:
    ButtonView(FormHost& host, forms::CommandButton& button, QWidget* parent)
        : ControlViewBase(host, button, new QPushButton(parent)), button_(button)
    {
        auto* w = static_cast<QPushButton*>(widget);
        // Enter and Escape are the form's, through its default and cancel buttons.
        w->setAutoDefault(false);
        QObject::connect(w, &QPushButton::clicked, w, [this] {
            if (syncing) return;
            // Goes through the hub and not straight to the button, since the text box being left
            // has to pass its validation first.
            this->host.hub.PressButton(button_);
        });
    }

protected:
    void Sync() override
    {
        auto* w = static_cast<QPushButton*>(widget);
        const QString caption = Q(button_.Caption());
        if (w->text() != caption) w->setText(caption);
    }

private:
    forms::CommandButton& button_;
};

class FrameView : public ControlViewBase {
public:
    FrameView(FormHost& host, forms::Frame& frame, QWidget* parent)
        : ControlViewBase(host, frame, new FrameWidget(host.hub, frame, parent)), frame_(frame)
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

private:
    forms::Frame& frame_;
};

class ScrollView : public ControlViewBase {
public:
    ScrollView(FormHost& host, forms::ScrollBar& bar, QWidget* parent)
        : ControlViewBase(host, bar,
                          new QScrollBar(bar.GetOrientation() == forms::Orientation::Horizontal ? Qt::Horizontal : Qt::Vertical, parent)),
          bar_(bar)
    {
        auto* w = static_cast<QScrollBar*>(widget);
        // The form's keys scroll it; focus would make it take the arrows twice.
        w->setFocusPolicy(Qt::NoFocus);
        QObject::connect(w, &QAbstractSlider::actionTriggered, w, [this, w](int action) {
            if (syncing || action == QAbstractSlider::SliderNoAction) return;
            // actionTriggered is sent before Qt takes over the new value, so value() is still the
            // old one here and sliderPosition() has the new one.
            const int value = FromQt(w->sliderPosition());
            // While the thumb is held the model gets UserScroll; arrows, page clicks and the wheel
            // give UserChange at once. The UserChange that ends a drag comes from sliderReleased
            // below.
            const bool dragging = action == QAbstractSlider::SliderMove && w->isSliderDown();
            this->host.hub.Safely([&] {
                if (dragging) bar_.UserScroll(value);
                else bar_.UserChange(value);
            });
            // The handler may have set the bar itself: the model's value wins.
            QSignalBlocker block(w);
            // When this handler returns, Qt makes the slider position its value. Setting the
            // position is therefore enough to override the step.
            w->setSliderPosition(ToQt(bar_.Value()));
        });
        QObject::connect(w, &QAbstractSlider::sliderReleased, w, [this, w] {
            if (syncing) return;
            const int value = FromQt(w->value());
            this->host.hub.Safely([&] { bar_.UserChange(value); });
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
        // reversed_ has to be set first because ToQt depends on it. With Min 5600 and Max 100,
        // say, the range becomes -5600 to -100; the value 5600 becomes -5600 and lies at the left
        // end.
        w->setRange(ToQt(bar_.Min()), ToQt(bar_.Max()));
        w->setSingleStep(bar_.SmallChange());
        w->setPageStep(bar_.LargeChange());
        w->setValue(ToQt(bar_.Value()));
    }

private:
    // Negation undoes itself, so both directions have the same formula. They keep separate names
    // to show which side a value belongs to.
    int ToQt(int v) const { return reversed_ ? -v : v; }
    int FromQt(int v) const { return reversed_ ? -v : v; }
    forms::ScrollBar& bar_;
    bool reversed_ = false;
};

class PictureView : public ControlViewBase {
public:
    // The view copies nothing from the box: PictureWidget reads the background, scale and
    // operations afresh at each paint.
    PictureView(FormHost& host, forms::PictureBox& box, QWidget* parent)
        : ControlViewBase(host, box, new PictureWidget(host.hub, box, parent))
    {
    }

protected:
    // Repaints are coalesced: a diagram of many operations paints once.
    void Sync() override { widget->update(); }
};

class TimerView : public ControlViewBase {
public:
    // The one view without a widget. The base class and FormHost therefore test the widget before
    // they use it.
    TimerView(FormHost& host, forms::Timer& timer) : ControlViewBase(host, timer, nullptr), timer_(timer)
    {
        qtimer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&qtimer_, &QTimer::timeout, &qtimer_, [this] {
            // A tick whose handler yields must not start again inside itself.
            if (firing_) return;
            firing_ = true;
            // Safely catches what the handler throws, so that firing_ is cleared and the timer
            // does not stay silent after an error.
            this->host.hub.Safely([&] { timer_.Fire(); });
            firing_ = false;
        });
    }

protected:
    void Sync() override
    {
        const bool run = timer_.Enabled() && timer_.Interval() > 0;
        // Starting a running QTimer begins its period again. A refresh that changes neither the
        // state nor the interval must therefore leave it alone, or frequent refreshes would hold
        // back the tick.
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

// The casts are unchecked, so Kind() has to agree with the object's real class. A new kind of
// control needs a case here and a view class above.
std::unique_ptr<ControlViewBase> MakeView(FormHost& host, forms::Control& c, QWidget* parent)
{
    using K = forms::ControlKind;
    switch (c.Kind()) {
    case K::Label: return std::make_unique<LabelView>(host, static_cast<forms::Label&>(c), parent);
    case K::TextBox: return std::make_unique<TextBoxView>(host, static_cast<forms::TextBox&>(c), parent);
    case K::CheckBox: return std::make_unique<CheckBoxView>(host, static_cast<forms::CheckBox&>(c), parent);
    case K::OptionButton: return std::make_unique<OptionView>(host, static_cast<forms::OptionButton&>(c), parent);
    case K::ComboBox: return std::make_unique<ComboView>(host, static_cast<forms::ComboBox&>(c), parent);
    case K::ListBox: return std::make_unique<ListView>(host, static_cast<forms::ListBox&>(c), parent);
    case K::CommandButton: return std::make_unique<ButtonView>(host, static_cast<forms::CommandButton&>(c), parent);
    case K::Frame: return std::make_unique<FrameView>(host, static_cast<forms::Frame&>(c), parent);
    case K::ScrollBar: return std::make_unique<ScrollView>(host, static_cast<forms::ScrollBar&>(c), parent);
    case K::PictureBox: return std::make_unique<PictureView>(host, static_cast<forms::PictureBox&>(c), parent);
    case K::Timer: return std::make_unique<TimerView>(host, static_cast<forms::Timer&>(c));
    }
    return nullptr;
}

// Sees every key before the widgets do: key preview, default and cancel
// buttons, and menu shortcuts that a text field would otherwise keep.
class KeyFilter : public QObject {
public:
    explicit KeyFilter(Hub& hub) : hub_(hub) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // The filter sits on the application, so objects that are not widgets pass through it too;
        // they are let through before the cast. Returning true from here stops an event from
        // reaching its widget.
        if (!object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        if (event->type() == QEvent::KeyPress) return hub_.OnKeyPress(widget, *static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ShortcutOverride) return hub_.OnShortcutOverride(widget, *static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    Hub& hub_;
};

// A key event is handled once, where it is first delivered: at the focus
// widget (or the window when nothing has the focus), not again as it
// propagates to the parents.
bool FirstDelivery(const QWidget* receiver)
{
    const QWidget* focus = QApplication::focusWidget();
    return receiver == focus || (focus == nullptr && receiver->isWindow());
}

bool NativeModifiersKnown()
{
    // Worked out on the first call and kept, as the platform does not change while the program
    // runs.
    static const bool known = [] {
        const QString p = QGuiApplication::platformName();
        return p == QLatin1String("xcb") || p.startsWith(QLatin1String("wayland"));
    }();
    return known;
}

}  // namespace

// ---------------------------------------------------------------- ControlViewBase

ControlViewBase::ControlViewBase(FormHost& host_, forms::Control& control_, QWidget* widget_)
    : host(host_), control(control_), widget(widget_)
{
}

// The widget is not deleted here. It belongs to its Qt parent and goes with the window.
ControlViewBase::~ControlViewBase() = default;

// Copies the model into the widget without letting the change come back as user input. Two guards
// work together: the blocker silences the widget itself, and syncing makes the handlers ignore
// what still gets through, such as signals from inner widgets. SyncCommon runs first because a
// label measures itself in Sync with the font set there.
void ControlViewBase::Refresh(forms::Control&)
{
    if (host.hub.closing) return;
    syncing = true;
    {
        // Optional because a timer's view has no widget to block.
        std::optional<QSignalBlocker> block;
        if (widget) block.emplace(widget);
        SyncCommon();
        Sync();
    }
    syncing = false;
}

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
    // The size is the distance between the rounded edges and not the rounded size, so that
    // neighbours meet without a gap. Left 22 and Width 22 give edges at 1 and 3, hence 2 pixels,
    // where Px(22) alone would give 1.
    const int width = std::max(0, Px(control.Left() + control.Width()) - left);
    const int height = std::max(0, Px(control.Top() + control.Height()) - top);
    // Setting a font makes Qt lay the widget out again, so it is done only for a changed one;
    // font_ is empty before the first refresh.
    if (!font_ || !(*font_ == control.GetFont())) {
        widget->setFont(MakeQFont(control.GetFont()));
        font_ = control.GetFont();
    }
    const auto colours = std::make_tuple(control.ForeColor(), control.BackColor(), control.HasBackColor());
    if (!colours_ || *colours_ != colours) {
        // Starts from the application's palette and not from the widget's current one, so that a
        // background colour the control has given up does not linger.
        QPalette palette = QApplication::palette(widget);
        const QColor fore = ToQColor(control.ForeColor());
        // The disabled group is left out on purpose: a disabled control keeps Qt's greyed text.
        // The background further down is set for all groups.
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(QPalette::Active, role, fore);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(QPalette::Inactive, role, fore);
        if (control.HasBackColor()) {
            const QColor back = ToQColor(control.BackColor());
            for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, back);
        }
        // A picture box fills its own background in paintEvent, so Qt need not do it as well.
        widget->setAutoFillBackground(control.HasBackColor() && control.Kind() != forms::ControlKind::PictureBox);
        widget->setPalette(palette);
        colours_ = colours;
    }
    if (SizesItself()) widget->move(left, top);
    else widget->setGeometry(left, top, width, height);
    widget->setEnabled(control.Enabled());
    const QString tip = Q(control.ToolTip());
    if (widget->toolTip() != tip) widget->setToolTip(tip);
    widget->setVisible(control.Visible());
}

// ---------------------------------------------------------------- menus

MenuItemView::MenuItemView(Hub& hub_, forms::MenuItem& item_, MenuItemView* parent_) : hub(hub_), item(item_), parent(parent_) {}

void MenuItemView::Refresh(forms::MenuItem&)
{
    // There is no action yet while AddMenuItem is still building the item; it calls Refresh itself
    // at the end.
    if (hub.closing || !action) return;
    const QString caption = Q(item.Caption());
    if (menu) menu->setTitle(caption);
    else action->setText(caption);
    action->setSeparator(!menu && item.Caption() == "-");
    action->setEnabled(item.Enabled());
    action->setVisible(item.Visible());
    // Checkable only while checked, so that an unchecked item shows no empty box.
    action->setCheckable(item.Checked());
    action->setChecked(item.Checked());
}

// Climbs through the menus above the item. One disabled menu cuts off all that lies below it,
// whereas a hidden one does not.
bool MenuItemView::ReachableByShortcut() const
{
    for (const MenuItemView* p = parent; p; p = p->parent)
        if (!p->item.Enabled()) return false;
    return true;
}

// ---------------------------------------------------------------- FormHost

namespace {

bool FixedBorder(const forms::Form& form) { return form.Border() != forms::BorderStyle::Sizable; }

// The tool-window border overrides the choice between window and dialog, so it is tested after it.
// CustomizeWindowHint turns off the default title-bar buttons; what the window shows is then the
// list built here. The two dialog borders get no minimize or maximize button, whatever the form
// asks for.
Qt::WindowFlags FlagsFor(const forms::Form& form, bool isMain)
{
    Qt::WindowFlags flags = (isMain || form.ShowInTaskbar()) ? Qt::Window : Qt::Dialog;
    if (form.Border() == forms::BorderStyle::FixedToolWindow) flags = Qt::Tool;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const bool dialogBorder = form.Border() == forms::BorderStyle::FixedDialog || form.Border() == forms::BorderStyle::FixedToolWindow;
    if (form.MinButton() && !dialogBorder) flags |= Qt::WindowMinimizeButtonHint;
    if (form.MaxButton() && !dialogBorder) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

FormHost::FormHost(Hub& hub_, forms::Form& form_, bool isMain_, QWidget* owner) : hub(hub_), form(form_), isMain(isMain_)
{
    if (isMain) {
        auto* main = new MainWindowWidget(*this);
        // The controls lie on a central widget of their own, so that the menu bar takes its space
        // above them and does not cover the form's coordinates. A dialog has no menus and is its
        // own client area.
        client = new QWidget(main);
        main->setCentralWidget(client);
        window = main;
    } else {
        window = new DialogWidget(*this, owner, FlagsFor(form, false));
        client = window;
    }
    ownWindow_ = window;
    window->setObjectName(Q(form.Name()));
    window->setWindowFlags(FlagsFor(form, isMain));
    window->setWindowTitle(WindowTitle(form.Caption()));
    if (isMain) BuildMenus();
    for (forms::Control* c : form.Controls()) EnsureView(*c);
    // Later controls lie on top, as they were created.
    for (forms::Control* c : form.Controls())
        if (ControlViewBase* v = ViewOf(*c); v && v->widget) v->widget->raise();
    form.SetView(this);
    // Before the first Show this sets only the size; the position waits for ApplyGeometry(true).
    ApplyGeometry(false);
}

FormHost::~FormHost()
{
    // The forms may be gone already: touch only our own widgets. A dialog's
    // window goes with its owner's, which may have gone first.
    for (QEventLoop* loop : loops_) loop->quit();
    // The control widgets and menus are Qt children of the window and go with it.
    delete ownWindow_.data();
}

// Returns the control's view, making it at the first call. A control inside a container needs the
// container's widget as its Qt parent, so the container is built first by recursion; the order of
// form.Controls() therefore does not matter. A control that names itself as its container is put
// on the client area, as the recursion would not end.
ControlViewBase& FormHost::EnsureView(forms::Control& control)
{
    if (auto it = byControl_.find(&control); it != byControl_.end()) return *it->second;
    QWidget* parent = client;
    if (forms::Control* container = control.Container(); container && container != &control) {
        ControlViewBase& outer = EnsureView(*container);
        if (outer.widget) parent = outer.widget;
    }
    std::unique_ptr<ControlViewBase> view = MakeView(*this, control, parent);
    ControlViewBase& v = *view;
    // The maps hold plain pointers. They stay valid when views_ grows, because the views are held
    // through unique_ptr and do not move.
    byControl_[&control] = &v;
    if (v.widget) {
        v.widget->setObjectName(Q(control.Name()));
        byWidget_[v.widget] = &v;
    }
    views_.push_back(std::move(view));
    control.SetView(&v);
    v.RefreshNow();
    return v;
}

void FormHost::BuildMenus()
{
    auto* bar = static_cast<QMainWindow*>(window)->menuBar();
    // Keeps the bar inside the window, even on desktops that would show it elsewhere.
    bar->setNativeMenuBar(false);
    for (forms::MenuItem* top : form.MenuBar()) AddMenuItem(bar, nullptr, *top);
}

// Builds an item and, by recursion, all below it. The container is the bar at the top level and a
// QMenu further down. The signal handlers keep the raw pointer v, which stays valid because menus_
// holds each view through its own unique_ptr.
void FormHost::AddMenuItem(QWidget* container, MenuItemView* parent, forms::MenuItem& item)
{
    menus_.push_back(std::make_unique<MenuItemView>(hub, item, parent));
    MenuItemView* v = menus_.back().get();
    if (!item.Children().empty()) {
        v->menu = new QMenu(container);
        v->menu->setObjectName(Q(item.Name()));
        v->action = v->menu->menuAction();
        if (auto* bar = qobject_cast<QMenuBar*>(container)) bar->addMenu(v->menu);
        else static_cast<QMenu*>(container)->addMenu(v->menu);
        for (forms::MenuItem* child : item.Children()) AddMenuItem(v->menu, v, *child);
    } else {
        // A title without children (Settings) is itself a command in the bar.
        v->action = new QAction(container);
        container->addAction(v->action);
        QObject::connect(v->action, &QAction::triggered, v->action, [this, v] {
            hub.Safely([&] { v->item.Choose(); });
            // Qt flips the mark of a checkable action when it is chosen; the refresh sets it back
            // to what the model says.
            v->Refresh(v->item);
        });
    }
    v->action->setObjectName(Q(item.Name()));
    if (!item.Shortcut().empty()) {
        v->keys = QKeySequence::fromString(Q(item.Shortcut()), QKeySequence::PortableText);
        // The action only shows the keys (and takes them while its menu is
        // open); the window's own shortcut acts, so that a hidden item's works.
        v->action->setShortcut(v->keys);
        // Narrows the action's own keys to its widget. With window scope the action and the
        // QShortcut below would both claim the keys, and Qt fires neither of two ambiguous
        // shortcuts.
        v->action->setShortcutContext(Qt::WidgetShortcut);
        v->shortcut = new QShortcut(v->keys, window);
        v->shortcut->setContext(Qt::WindowShortcut);
        // Holding the keys down runs the command once and not over and over.
        v->shortcut->setAutoRepeat(false);
        QObject::connect(v->shortcut, &QShortcut::activated, v->shortcut, [this, v] {
            if (!v->ReachableByShortcut()) return;
            hub.Safely([&] { v->item.Choose(); });
            v->Refresh(v->item);
        });
    }
    item.SetView(v);
    v->Refresh(item);
}

QAction* FormHost::ActionOf(const forms::MenuItem& item) const
{
    for (const auto& m : menus_)
        if (&m->item == &item) return m->action;
    return nullptr;
}

// Looks for items with a live window shortcut. The hub asks this before it takes a key away from a
// text field.
bool FormHost::HasShortcut(const QKeySequence& keys) const
{
    for (const auto& m : menus_)
        if (m->shortcut && m->keys == keys) return true;
    return false;
}

void FormHost::Refresh(forms::Form&)
{
    if (hub.closing) return;
    const QString title = WindowTitle(form.Caption());
    if (window->windowTitle() != title) window->setWindowTitle(title);
    ApplyGeometry(false);
}

void FormHost::ApplyFlags()
{
    const Qt::WindowFlags flags = FlagsFor(form, isMain);
    // Changing the flags hides a visible window, so Show calls this only while the window is
    // hidden, and equal flags are left alone.
    if (window->windowFlags() != flags) window->setWindowFlags(flags);
}

void FormHost::ApplyGeometry(bool firstShow)
{
    // A form's size is its window's, laid out at 15 twips to the pixel; the
    // window manager's frame comes on top.
    if (form.Width() != appliedWidth_ || form.Height() != appliedHeight_) {
        // A form of no size still gets one pixel each way.
        const int w = std::max(1, Px(form.Width())), h = std::max(1, Px(form.Height()));
        if (FixedBorder(form)) {
            window->setFixedSize(w, h);
        } else {
            // setFixedSize works through the minimum and maximum; limits left from a fixed border
            // would hold the window at its old size.
            window->setMinimumSize(0, 0);
            window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            window->resize(w, h);
        }
        // The size last taken from the form is remembered, so that a refresh for another reason
        // does not undo the user's resizing of the window.
        appliedWidth_ = form.Width();
        appliedHeight_ = form.Height();
    }
    const bool moved = form.Left() != appliedLeft_ || form.Top() != appliedTop_;
    // Recorded even when the window is not moved, so that a position set before the first show
    // does not count as a move later.
    appliedLeft_ = form.Left();
    appliedTop_ = form.Top();
    if (firstShow && form.Start() != forms::StartPosition::Manual) {
        QWidget* owner = nullptr;
        if (form.Start() == forms::StartPosition::CenterOwner) {
            if (QWidget* main = hub.MainWindow(); main && main != window && main->isVisible()) owner = main;
        }
        // A dialog is centred on the screen that holds its owner; without an owner the primary
        // screen is used, and a fixed area if there is no screen at all.
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
        const QRect around = owner ? owner->frameGeometry() : area;
        const QSize size = window->size();
        // On a bare 1366 by 768 area the centre is (682, 383), so a window of 400 by 300 goes to
        // (482, 233).
        QPoint topLeft = around.center() - QPoint(size.width() / 2, size.height() / 2);
        // For a window wider than the area the upper limit would fall below the lower one, which
        // std::clamp does not allow. The inner max prevents that and puts such a window at the
        // left edge; the next line does the same for the top.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
        window->move(topLeft);
    } else if (firstShow || (moved && shownOnce_)) {
        // A manual position is used at the first show. Later the window moves only when the
        // program has changed the position, so one dragged by the user stays where it is.
        window->move(Px(form.Left()), Px(form.Top()));
    }
}

// Shows the window and, when modal, returns only after the form has been hidden. The flags and
// modality are set while the window is hidden, and the first placing comes before show(), so that
// the window does not jump.
void FormHost::Show(bool modal)
{
    const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    // Qt applies a new modality only when a window is shown, so a visible one is hidden first.
    if (window->isVisible() && window->windowModality() != modality) window->hide();
    if (!window->isVisible()) {
        ApplyFlags();
        window->setWindowModality(modality);
    }
    Refresh(form);
    if (!shownOnce_) ApplyGeometry(true);
    window->show();
    shownOnce_ = true;
    window->raise();
    window->activateWindow();
    if (forms::Control* active = form.ActiveControl()) FocusControl(*active);
    if (!modal) return;
    if (!form.Visible()) {
        // Hidden again while it was coming up.
        window->hide();
        return;
    }
    // The nested loop keeps events running while the caller waits. It lives on the stack, so its
    // pointer may stay in loops_ only until exec returns; Hide uses that list to end the wait.
    QEventLoop loop;
    loops_.push_back(&loop);
    loop.exec(QEventLoop::DialogExec);
    loops_.erase(std::remove(loops_.begin(), loops_.end(), &loop), loops_.end());
}

void FormHost::Raise(forms::Form&)
{
    if (window) window->raise();
}

void FormHost::Hide()
{
    window->hide();
    // Lets each modal Show of this form that is still waiting return to its caller.
    for (QEventLoop* loop : loops_) loop->quit();
}

void FormHost::UserClose()
{
    hub.Safely([&] { form.UserClose(); });
}

ControlViewBase* FormHost::ViewOf(const forms::Control& control) const
{
    auto it = byControl_.find(&control);
    return it == byControl_.end() ? nullptr : it->second;
}

// Climbs from a widget to the nearest one that has a view. The line edit inside a combo leads to
// the combo, and a control in a frame is found before the frame. A null widget, or one with no
// view below the window, gives null.
ControlViewBase* FormHost::ViewOfWidget(const QWidget* widget) const
{
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (auto it = byWidget_.find(w); it != byWidget_.end()) return it->second;
    return nullptr;
}

void FormHost::FocusControl(forms::Control& control)
{
    if (ControlViewBase* v = ViewOf(control); v && v->widget) v->widget->setFocus(Qt::OtherFocusReason);
}

// Finds the first default or cancel button, in the order of the controls, that could be pressed
// now. The widget is asked as well as the model, because a hidden or disabled container takes its
// buttons out of use without changing their own properties.
forms::CommandButton* FormHost::FindButton(bool isDefault) const
{
    for (forms::Control* c : form.Controls()) {
        if (c->Kind() != forms::ControlKind::CommandButton) continue;
        auto* b = static_cast<forms::CommandButton*>(c);
        if (!(isDefault ? b->IsDefault() : b->IsCancel())) continue;
        ControlViewBase* v = ViewOf(*b);
        if (b->Enabled() && b->Visible() && v && v->widget->isVisibleTo(window) && v->widget->isEnabled()) return b;
    }
    return nullptr;
}

// Passes a key through the form's KeyDown, the Enter and Escape buttons, the form's KeyPress and
// the text box's KeyPress, in that order. True means that the key is used up; false lets the
// widget treat it as usual.
bool FormHost::HandleKey(QKeyEvent& event, ControlViewBase* focusView)
{
    int16_t code = VirtualKeyCode(event);
    const int16_t shift = ShiftMask(event.modifiers());
    // Tab moves the focus; the program's handlers never see it.
    if (code == 9) return false;
    // The form hears a key first if it asks for a preview, or if no control has the focus to take
    // it.
    const bool formFirst = form.KeyPreview() || focusView == nullptr;
    if (formFirst && form.KeyDown && code != 0) {
        hub.Safely([&] { form.KeyDown(code, shift); });
        // KeyDown can change the code; a handler that sets it to 0 swallows the key.
        if (code == 0) return true;
    }
    // The mask 6 is Ctrl and Alt together, so Shift+Enter still counts as Enter. Enter on a
    // focused button presses that button and not the default one. Without a matching button the
    // key goes on, so that Enter can break a line in a text box.
    if ((code == 13 || code == 27) && (shift & 6) == 0) {
        forms::CommandButton* button = nullptr;
        if (code == 13 && focusView && focusView->control.Kind() == forms::ControlKind::CommandButton)
            button = static_cast<forms::CommandButton*>(&focusView->control);
        else
            button = FindButton(code == 13);
        if (button) {
            hub.PressButton(*button);
            return true;
        }
    }

    const QString text = event.text();
    // Only a single UTF-16 unit can be handed on as a character code; function keys have no text
    // at all.
    if (text.size() != 1) return false;
    const char16_t ch = text[0].unicode();
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Characters only: no Alt chords, Ctrl only for the control characters.
    if (ch == 9 || ch == 127 || ch > 32767 || mods.testFlag(Qt::AltModifier) || (mods.testFlag(Qt::ControlModifier) && ch >= 32))
        return false;
    int16_t ascii = static_cast<int16_t>(ch);
    // Kept for comparison at the end: only a character that a handler has changed is inserted by
    // hand.
    const int16_t typed = ascii;
    if (formFirst && form.KeyPress) {
        hub.Safely([&] { form.KeyPress(ascii); });
        if (ascii == 0) return true;
    }
    if (focusView && focusView->control.Kind() == forms::ControlKind::TextBox) {
        auto& box = static_cast<forms::TextBox&>(focusView->control);
        if (box.KeyPress) {
            // The text box gets the character as the form's handler left it, and 0 swallows it
            // here too.
            hub.Safely([&] { box.KeyPress(ascii); });
            if (ascii == 0) return true;
        }
    }
    if (ascii != typed && focusView) {
        // A handler changed the character: type that one instead.
        const QString replaced(QChar(static_cast<char16_t>(ascii)));
        if (auto* line = qobject_cast<QLineEdit*>(focusView->widget)) {
            // A handler that turns 'a' (97) into 'A' (65) ends up here. The key counts as used
            // even if the field is read-only, so that the original character is not typed as well.
            if (!line->isReadOnly()) line->insert(replaced);
            return true;
        }
        if (auto* edit = qobject_cast<QPlainTextEdit*>(focusView->widget)) {
            if (!edit->isReadOnly()) edit->insertPlainText(replaced);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- Hub

Hub::Hub(QtPlatform& platform_) : platform(platform_)
{
    // The key filter and the focus signal both hang on the QApplication, so it has to exist before
    // the hub.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) throw std::logic_error("the Qt platform needs a QApplication");
    filter_ = std::make_unique<KeyFilter>(*this);
    qApp->installEventFilter(filter_.get());
    focusConnection_ = QObject::connect(qApp, &QApplication::focusChanged, filter_.get(), [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

Hub::~Hub()
{
    // Set before anything is taken down: from here on Safely runs no handler and the views ignore
    // refreshes, although the hosts are still there for a moment.
    closing = true;
    QObject::disconnect(focusConnection_);
    // The application may already be gone at this point.
    if (qApp) qApp->removeEventFilter(filter_.get());
    while (!hosts_.empty()) hosts_.pop_back();  // dialogs before their owner
}

// Runs a handler of the program and keeps its exceptions from passing through Qt's event loop,
// which is not made for them. True means that the call ran to its end; false means that it failed,
// or was not started because the hub is closing.
bool Hub::Safely(const std::function<void()>& call)
{
    if (closing) return false;
    std::string report;
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        report = "Error " + std::to_string(core::ErrorNumberOf(e)) + ": " + core::DescriptionOf(e);
    } catch (...) {
        report = "Error: unexpected failure";
    }
    // No handler of the program took it: say so, and carry on.
    forms::MsgBoxRequest request;
    request.text = report;
    request.icon = forms::MsgIcon::Critical;
    request.title = kTitle;
    // If even the report fails, it is dropped, since nothing may leave this function as an
    // exception.
    try {
        platform.MessageBox(request);
    } catch (...) {
    }
    return false;
}

FormHost* Hub::FindHost(const forms::Form& form) const
{
    auto it = byForm_.find(&form);
    return it == byForm_.end() ? nullptr : it->second;
}

// Makes a form's host at its first use. A dialog that needs an owner brings the main form's host
// into being first.
FormHost& Hub::HostFor(forms::Form& form)
{
    if (FormHost* host = FindHost(form)) return *host;
    const bool isMain = &form == mainForm;
    QWidget* owner = nullptr;
    // Without a task-bar entry of its own a dialog belongs to the main window.
    if (!isMain && mainForm && !form.ShowInTaskbar()) owner = HostFor(*mainForm).window;
    // The owner's host, if one was needed, is already in the list. The destructor takes hosts from
    // the end and so meets the dialog first.
    hosts_.push_back(std::make_unique<FormHost>(*this, form, isMain, owner));
    FormHost* host = hosts_.back().get();
    byForm_[&form] = host;
    byWindow_[host->window] = host;
    return *host;
}

FormHost* Hub::HostOfWindow(const QWidget* window) const
{
    auto it = byWindow_.find(window);
    return it == byWindow_.end() ? nullptr : it->second;
}

QWidget* Hub::MainWindow() const
{
    FormHost* host = mainForm ? FindHost(*mainForm) : nullptr;
    return host ? host->window : nullptr;
}

// Prefers the modal window, since a message must stand above the window that blocks the others.
// The main window is only used when it can be seen.
QWidget* Hub::DialogParent() const
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    QWidget* main = MainWindow();
    return main && main->isVisible() ? main : nullptr;
}

// A button press first validates the active text box, if there is one. If that is refused or
// fails, the focus goes back to the box and the press is dropped. Further presses are ignored
// while a validation runs.
void Hub::PressButton(forms::CommandButton& button)
{
    if (closing || validating || !button.Enabled() || !button.Visible()) return;
    forms::Form& form = button.Owner();
    FormHost* host = FindHost(form);
    forms::Control* active = form.ActiveControl();
    if (active && active != &button && active->Kind() == forms::ControlKind::TextBox) {
        bool accepted = false;
        // A message shown by the validation handler moves the focus. The flag keeps that from
        // starting a second validation.
        validating = true;
        const bool clean = Safely([&] { accepted = static_cast<forms::TextBox*>(active)->RunValidate(); });
        validating = false;
        if (!clean || !accepted) {
            if (host) host->FocusControl(*active);
            return;
        }
    }
    ControlViewBase* view = host ? host->ViewOf(button) : nullptr;
    // The button is the active control while its handler runs, so the handler can tell what was
    // pressed.
    form.SetActiveControl(&button);
    Safely([&] { button.Press(); });
    // Enter on a field presses the default button without moving the focus.
    if (form.ActiveControl() == &button && active && view && !view->widget->hasFocus()) form.SetActiveControl(active);
}

// Follows Qt's focus with the form's active control. The model changes at once unless a text box
// with a Validate handler is being left; then that box stays active until ValidateLeaving has
// decided.
void Hub::OnFocusChanged(QWidget* now)
{
    if (closing || validating || !now) return;
    FormHost* host = HostOfWindow(now->window());
    // Message boxes and other windows without a host leave the active control as it was.
    if (!host) return;
    ControlViewBase* to = host->ViewOfWidget(now);
    if (!to) return;
    forms::Form& form = host->form;
    forms::Control* active = form.ActiveControl();
    if (&to->control == active) return;
    // A button validates when it is pressed.
    if (to->control.Kind() == forms::ControlKind::CommandButton) return;
    auto* box = active && active->Kind() == forms::ControlKind::TextBox ? static_cast<forms::TextBox*>(active) : nullptr;
    if (!box || !box->Validate) {
        form.SetActiveControl(&to->control);
        return;
    }
    // Validate once the focus has settled: the handler may show a message.
    QTimer::singleShot(0, host->window, [this, host, box] { ValidateLeaving(*host, *box); });
}

// Runs from the event loop after the focus change, so all that was true then is tested again.
// Nothing is validated if the box is no longer active, if the focus has come back to it, or if it
// is on a button, which validates when pressed.
void Hub::ValidateLeaving(FormHost& host, forms::TextBox& box)
{
    if (closing || validating) return;
    forms::Form& form = host.form;
    if (form.ActiveControl() != &box) return;
    ControlViewBase* now = host.ViewOfWidget(QApplication::focusWidget());
    if (!now || &now->control == &box || now->control.Kind() == forms::ControlKind::CommandButton) return;
    bool accepted = false;
    validating = true;
    const bool clean = Safely([&] { accepted = box.RunValidate(); });
    validating = false;
    if (!clean || !accepted) {
        host.FocusControl(box);
        return;
    }
    // Asked again because the handler may have moved the focus. If it is now on no control, the
    // one seen before the validation is taken.
    ControlViewBase* target = host.ViewOfWidget(QApplication::focusWidget());
    form.SetActiveControl(target ? &target->control : &now->control);
}

bool Hub::OnKeyPress(QWidget* receiver, QKeyEvent& event)
{
    // Qt offers an unused key event to the parents in turn, as the same object. A handler may have
    // moved the focus meanwhile, so FirstDelivery alone could take a parent for a new receiver.
    // Comparing the address is not enough either, since a later event can reuse it; hence the test
    // that the receiver lies above the first one.
    if (&event == handledKey && handledKeyAt && handledKeyAt != receiver && receiver->isAncestorOf(handledKeyAt)) return false;
    if (closing || !FirstDelivery(receiver)) return false;
    handledKey = &event;
    handledKeyAt = receiver;
    // X11 and Wayland carry Num Lock as Mod2 in a real key event's state.
    if (event.nativeScanCode() != 0 && NativeModifiersKnown()) numLock = (event.nativeModifiers() & 0x10) != 0;
    FormHost* host = HostOfWindow(receiver->window());
    if (!host) return false;
    // The receiver may be the window itself, when nothing has the focus; HandleKey then gets a
    // null view and goes by the form alone.
    return host->HandleKey(event, host->ViewOfWidget(receiver));
}

// Qt sends this event before it tries shortcuts, and a text field that accepts it keeps the key as
// ordinary input. Stopping it here, unaccepted, leaves the key to the window's shortcut.
bool Hub::OnShortcutOverride(QWidget* receiver, QKeyEvent& event)
{
    if (closing || !FirstDelivery(receiver)) return false;
    FormHost* host = HostOfWindow(receiver->window());
    if (!host || !host->HasShortcut(QKeySequence(event.keyCombination()))) return false;
    // Menu shortcuts win over a text field's own (Ctrl+C, Ctrl+A).
    event.ignore();
    return true;
}

}  // namespace tanvo::platform
