// Forms as real windows: the model reaches the widgets, the user's actions
// reach the model (clicks, typing, validation, scroll bars, the picture box,
// keys), modal shows, timers, and the program's end from a nested loop.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QtTest>
#include <cstdio>

#include "core/errors.h"
#include "forms/form.h"
#include "forms/picture_box.h"
#include "platform/qt/qt_platform.h"

using namespace tanvo::platform;

namespace {

// Drives one form through the Qt platform from both sides: tests set model properties and read the
// widgets, or send clicks, keys and timer events and read the model. TestForm gathers the controls
// on one window, and Harness pairs such a form with its own platform and answers message boxes
// without stopping. A typical test sets handlers, shows the form, waits until the window is
// active, then acts and compares. The quit test differs: it starts this same executable again as a
// child process and checks its exit code and output.
class TestForm : public forms::Form {
public:
    explicit TestForm(forms::Platform& platform) : forms::Form(platform, "TestForm", "Test form"), pic(*this, "pic", platform)
    {
        // Lengths count 15 to the pixel, so 7500 x 6000 is the 500 x 400 window that
        // modelChangesReachTheWidgets expects. The tests compare pixel geometry with these
        // numbers, so moving a control here can break them.
        Move(0, 0, 7500, 6000);
        SetBorder(forms::BorderStyle::FixedDialog);
        txtA.Move(150, 150, 1500, 300);
        txtB.Move(150, 600, 1500, 300);
        chk.Move(150, 1050, 1500, 300);
        cmdOK.Move(150, 1500, 1200, 375);
        cmdOK.SetDefault(true);
        cmdCancel.Move(1500, 1500, 1200, 375);
        cmdCancel.SetCancel(true);
        zoom.Move(150, 2100, 3000, 255);
        fra.Move(3300, 150, 3000, 1200);
        // The two options share a container and exclude each other, which the option tests rely
        // on: choosing one must clear the other without a line of code here.
        opt1.SetContainer(&fra);
        opt1.Move(150, 300, 1200, 300);
        opt2.SetContainer(&fra);
        opt2.Move(150, 705, 1200, 300);
        pic.Move(150, 2550, 6000, 1500);  // 400 x 100 pixels
        // The paint test tells ink from background by this exact colour, so a change here must be
        // made there too.
        pic.SetBackColor(forms::RGB(255, 255, 192));
        cmb.Move(3300, 1500, 1500, 315);
        lbl.Move(150, 4200, 3000, 300);
        lst.Move(3300, 4200, 3000, 1200);
        cmbEdit.Move(5000, 1500, 1500, 315);
    }
    // Members are built in the order written, after the Form base, so the base exists by the time
    // a control is given *this.
    forms::TextBox txtA{*this, "txtA"};
    forms::TextBox txtB{*this, "txtB"};
    forms::CheckBox chk{*this, "chk", "Shading?"};
    forms::CommandButton cmdOK{*this, "cmdOK", "OK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel", "Cancel"};
    forms::ScrollBar zoom{*this, "zoom", forms::Orientation::Horizontal};
    forms::Frame fra{*this, "fra", "Analysis algorithm"};
    forms::OptionButton opt1{*this, "opt1", "Alpha-Beta"};
    forms::OptionButton opt2{*this, "opt2", "Hawkear"};
    forms::PictureBox pic;
    forms::ComboBox cmb{*this, "cmb", forms::ComboStyle::DropDownList};
    forms::Label lbl{*this, "lbl", "Row-sorted"};
    forms::ListBox lst{*this, "lst"};
    forms::ComboBox cmbEdit{*this, "cmbEdit"};
    forms::Timer tmr{*this, "tmr"};
};

struct Harness {
    Harness()
    {
        // Replies OK at once and keeps the request, so a message box cannot block a test and can
        // be inspected afterwards. The lambda holds this, so a Harness must stay where it was
        // built.
        platform.answerMessage = [this](const forms::MsgBoxRequest& r) {
            messages.push_back(r);
            return forms::MsgResult::OK;
        };
    }
    // Focus and key events depend on an active window, so this waits for it and not merely for the
    // form to be visible.
    void Show()
    {
        form.Show();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }
    QWidget* window() { return platform.WindowOf(form); }
    template <class W>
    W* widget(const forms::Control& c)
    {
        // The cast gives null when the control is backed by another widget class, so W must match
        // the real one. QWidget fits whatever the control uses.
        return qobject_cast<W*>(platform.WidgetOf(c));
    }
    // Must stay ahead of form, which is built on a reference to it; in reverse order of
    // destruction the form also goes first.
    QtPlatform platform;
    TestForm form{platform};
    std::vector<forms::MsgBoxRequest> messages;
};

}  // namespace

// Qt Test finds the private slots through the meta-object and runs each as a test, so a new test
// has to be declared there. Each test builds its own platform and form, or a child process, so
// none depends on what another left behind.
class QtFormsTest : public QObject {
    Q_OBJECT

private slots:
    void modelChangesReachTheWidgets();
    void checkBoxAndOptionClicksReachTheModel();
    void refusedValueKeepsTheFocus();
    void enterAndEscapePressTheDefaultAndCancelButtons();
    void listAndComboChoicesReachTheModel();
    void reversedScrollBarScrollsAndChanges();
    void pictureBoxPaintsInItsScale();
    void pictureBoxMouseInItsScale();
    void keyPreviewSeesKeysFirst();
    void keyHandlerThatShowsADialogRunsOnce();
    void keysReachTheFormWhenNoControlHasTheFocus();
    void menuShortcutWinsOverTheTextField();
    void modalShowReturnsOnceHidden();
    void timerFollowsEnabledAndInterval();
    void unhandledErrorIsReportedNotThrown();
    void quitEndsTheProgramFromANestedLoop();
};

void QtFormsTest::modelChangesReachTheWidgets()
{
    Harness h;
    // Set before the window is shown, while the caption and colour below change on a live one:
    // both routes must end in the widget.
    h.form.lbl.SetAlignment(forms::Alignment::Right);
    h.Show();
    QWidget* window = h.window();
    QCOMPARE(window->size(), QSize(500, 400));
    QVERIFY(window->minimumSize() == window->maximumSize());  // a fixed border
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));

    auto* label = h.widget<QLabel>(h.form.lbl);
    QCOMPARE(label->text(), QString("Row-sorted"));
    QCOMPARE(label->geometry(), QRect(10, 280, 200, 20));
    QVERIFY(label->alignment() & Qt::AlignRight);
    h.form.lbl.SetCaption("Time-sorted");
    h.form.lbl.SetForeColor(forms::RGB(0, 0, 255));
    h.form.lbl.SetVisible(false);
    QCOMPARE(label->text(), QString("Time-sorted"));
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The window itself is showing by now, so a false here comes from the label's own state and
    // not from a hidden parent.
    QVERIFY(!label->isVisible());

    h.form.txtA.SetText("0.35");
    QCOMPARE(h.widget<QLineEdit>(h.form.txtA)->text(), QString("0.35"));
    h.form.chk.SetValue(1);
    QVERIFY(h.widget<QCheckBox>(h.form.chk)->isChecked());
    h.form.chk.SetEnabled(false);
    QVERIFY(!h.widget<QCheckBox>(h.form.chk)->isEnabled());
    h.form.chk.SetToolTip("Tick for faults to be highlighted");
    QCOMPARE(h.widget<QCheckBox>(h.form.chk)->toolTip(), QString("Tick for faults to be highlighted"));

    // A control in a frame sits in the frame's widget, placed from its corner.
    auto* option = h.widget<QRadioButton>(h.form.opt2);
    QCOMPARE(option->parentWidget(), h.widget<QGroupBox>(h.form.fra));
    // The model position is (150, 705): 150 / 15 = 10 and 705 / 15 = 47.
    QCOMPARE(option->pos(), QPoint(10, 47));
    h.form.opt2.SetValue(true);
    QVERIFY(option->isChecked());
    h.form.opt1.SetValue(true);
    QVERIFY(!option->isChecked());
    QVERIFY(h.widget<QRadioButton>(h.form.opt1)->isChecked());

    auto* combo = h.widget<QComboBox>(h.form.cmb);
    for (const char* stage : {"4", "5", "6"}) h.form.cmb.AddItem(stage);
    // The index counts from 0, so 2 picks the third item, "6".
    h.form.cmb.SetListIndex(2);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QString("6"));
    h.form.cmb.Clear();
    QCOMPARE(combo->count(), 0);

    h.form.pic.Move(150, 2550, 3000, 750);
    // 150, 2550, 3000 and 750 divided by 15 give 10, 170, 200 and 50.
    QCOMPARE(h.widget<QWidget>(h.form.pic)->geometry(), QRect(10, 170, 200, 50));
}

void QtFormsTest::checkBoxAndOptionClicksReachTheModel()
{
    Harness h;
    int clicks = 0, optionClicks = 0;
    h.form.chk.Click = [&] { ++clicks; };
    h.form.opt2.Click = [&] { ++optionClicks; };
    // Chosen beforehand, so that the later click on opt2 has something to clear.
    h.form.opt1.SetValue(true);
    h.Show();
    auto* box = h.widget<QCheckBox>(h.form.chk);
    // Aims near the left edge, where the tick box is drawn. The widget is wider than its caption,
    // and Qt ignores a click on the empty part beyond it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QCOMPARE(h.form.chk.Value(), 1);
    QCOMPARE(clicks, 1);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QCOMPARE(h.form.chk.Value(), 0);
    QCOMPARE(clicks, 2);

    auto* option = h.widget<QRadioButton>(h.form.opt2);
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    QVERIFY(h.form.opt2.Value());
    QVERIFY(!h.form.opt1.Value());
    QVERIFY(!h.widget<QRadioButton>(h.form.opt1)->isChecked());
    // A second click on the chosen option leaves it chosen.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    QVERIFY(option->isChecked());
    // Still 1 after two clicks: pressing an option that is already chosen raises no Click.
    QCOMPARE(optionClicks, 1);
}

void QtFormsTest::refusedValueKeepsTheFocus()
{
    Harness h;
    int validations = 0, okClicks = 0;
    // The handler refuses a value by setting cancel to true. It reads the text afresh, so the same
    // handler refuses "bad" and later accepts "0.35".
    h.form.txtA.Validate = [&](bool& cancel) {
        ++validations;
        cancel = h.form.txtA.Text() == "bad";
    };
    h.form.cmdOK.Click = [&] { ++okClicks; };
    h.Show();
    auto* a = h.widget<QLineEdit>(h.form.txtA);
    auto* b = h.widget<QLineEdit>(h.form.txtB);
    h.form.txtA.SetFocus();
    QTRY_COMPARE(QApplication::focusWidget(), a);
    QTest::keyClicks(a, "bad");
    QCOMPARE(h.form.txtA.Text(), std::string("bad"));

    // Moves the focus behind the model's back, as Tab would. The platform then has to ask Validate
    // and bring the focus back, which may take a turn of the event loop, hence the retrying
    // comparisons.
    b->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(validations, 1);
    QTRY_COMPARE(QApplication::focusWidget(), a);
    QCOMPARE(h.form.ActiveControl(), &h.form.txtA);

    // A button pressed with the value refused does nothing, and the focus stays.
    QTest::mouseClick(h.widget<QPushButton>(h.form.cmdOK), Qt::LeftButton);
    QCOMPARE(okClicks, 0);
    // One more question for the click: the refused move above was 1, this is 2, and the accepted
    // move at the end makes 3.
    QCOMPARE(validations, 2);
    QTRY_COMPARE(QApplication::focusWidget(), a);

    // Selecting first makes the typing replace "bad"; otherwise it would be added to what is
    // there.
    a->selectAll();
    QTest::keyClicks(a, "0.35");
    QCOMPARE(h.form.txtA.Text(), std::string("0.35"));
    b->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(h.form.ActiveControl(), &h.form.txtB);
    QCOMPARE(QApplication::focusWidget(), b);
    QCOMPARE(validations, 3);
}

void QtFormsTest::enterAndEscapePressTheDefaultAndCancelButtons()
{
    Harness h;
    int ok = 0, cancel = 0;
    h.form.cmdOK.Click = [&] { ++ok; };
    h.form.cmdCancel.Click = [&] { ++cancel; };
    h.Show();
    h.form.txtB.SetFocus();
    QTRY_COMPARE(QApplication::focusWidget(), h.widget<QWidget>(h.form.txtB));
    // The key goes to the text field, not to a button, so the click has to come from the form's
    // default button; Escape below does the same for the cancel button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(ok, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(cancel, 1);
    // Enter leaves the focus in the field.
    QCOMPARE(h.form.ActiveControl(), &h.form.txtB);
    // With the default button disabled Enter must press nothing, so the count stays at 1.
    h.form.cmdOK.SetEnabled(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(ok, 1);
}

void QtFormsTest::listAndComboChoicesReachTheModel()
{
    Harness h;
    std::vector<std::string> events;
    forms::ListBox& list = h.form.lst;
    for (const char* title : {"Cambridge Surprise", "Plain Bob", "Stedman"}) list.AddItem(title);
    list.Click = [&] { events.push_back("click " + list.Text()); };
    // Records the list's text at the moment of the press, which shows whether the choice was
    // already made. A y of 0 or less would add " at top" and fail the comparison below, so this
    // also checks that the position is passed on.
    list.MouseDown = [&](int button, int, float, float y) {
        events.push_back("down " + std::to_string(button) + " " + list.Text() + (y > 0 ? "" : " at top"));
    };
    list.DblClick = [&] { events.push_back("double " + list.Text()); };
    h.Show();
    auto* view = h.widget<QListWidget>(list);
    // The rectangle is in the viewport's coordinates, which is why the clicks below go to
    // view->viewport() and not to the list widget.
    const QRect second = view->visualItemRect(view->item(1));
    // The item under the pointer is chosen before the mouse-down handler reads it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(list.ListIndex(), 1);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second.center());
    // The order is the point: Click comes before MouseDown, and the double click adds its own
    // event without a further click or down.
    QCOMPARE(events, (std::vector<std::string>{"click Plain Bob", "down 1 Plain Bob", "double Plain Bob"}));

    forms::ComboBox& stage = h.form.cmb;  // a list without an edit box
    for (const char* s : {"4", "5", "6"}) stage.AddItem(s);
    int stageClicks = 0;
    stage.Click = [&] { ++stageClicks; };
    auto* combo = h.widget<QComboBox>(stage);
    combo->setFocus();
    // Nothing is chosen yet, so Down lands on the first item, index 0.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(stage.ListIndex(), 0);
    QCOMPARE(stage.Text(), std::string("4"));
    QCOMPARE(stageClicks, 1);

    forms::ComboBox& port = h.form.cmbEdit;
    port.AddItem("COM1");
    int changes = 0;
    port.Change = [&] { ++changes; };
    auto* edit = h.widget<QComboBox>(port);
    QVERIFY(edit->isEditable());
    edit->lineEdit()->setFocus();
    QTest::keyClicks(edit->lineEdit(), "/dev/ttyUSB0");
    QCOMPARE(port.Text(), std::string("/dev/ttyUSB0"));
    // One Change for each of the 12 characters in "/dev/ttyUSB0", not one for the whole text.
    QCOMPARE(changes, 12);
    // Typed text that matches no item leaves nothing chosen, although the list holds "COM1".
    QCOMPARE(port.ListIndex(), -1);
}

void QtFormsTest::reversedScrollBarScrollsAndChanges()
{
    Harness h;
    forms::ScrollBar& zoom = h.form.zoom;
    // The zoom: 5600 at the left end, 2800 at the right.
    zoom.SetMin(5600);
    zoom.SetMax(2800);
    // Min lies above Max, but a Qt scroll bar needs its minimum below its maximum. The widget
    // therefore works with negated values: 4000 in the model is -4000 in the bar, between -5600
    // and -2800.
    zoom.SetValue(4000);
    zoom.SetSmallChange(4);
    zoom.SetLargeChange(40);
    int changes = 0, scrolls = 0;
    zoom.Change = [&] { ++changes; };
    zoom.Scroll = [&] { ++scrolls; };
    h.Show();
    auto* bar = h.widget<QScrollBar>(zoom);
    QVERIFY(bar->minimum() < bar->maximum());
    // The thumb stands where 4000 lies between the ends.
    QCOMPARE(double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum()), 1600.0 / 2800.0);

    // Asks the style where a part of the bar lies and clicks its centre. The option is filled from
    // the bar at each call because the thumb moves with the value, and the track on either side of
    // it changes with that.
    auto click = [&](QStyle::SubControl part) {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.subControls = QStyle::SC_All;
        const QRect r = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, r.center());
    };
    click(QStyle::SC_ScrollBarAddLine);  // the right arrow: one step towards Max
    // The bar goes up by the small change, -4000 to -3996, so the model goes down to 3996.
    QCOMPARE(zoom.Value(), 3996);
    QCOMPARE(changes, 1);
    click(QStyle::SC_ScrollBarSubLine);
    QCOMPARE(zoom.Value(), 4000);
    QCOMPARE(changes, 2);
    click(QStyle::SC_ScrollBarAddPage);  // the track right of the thumb
    // A page is the large change: 4000 - 40 = 3960.
    QCOMPARE(zoom.Value(), 3960);
    QCOMPARE(changes, 3);
    // Arrow and track clicks count as changes alone; Scroll is kept for dragging.
    QCOMPARE(scrolls, 0);

    // Dragging the thumb scrolls; letting it go is the change.
    bar->setSliderDown(true);
    // While the thumb is held, the value already follows to 3000 and Scroll runs, but Change waits
    // for the release.
    bar->setSliderPosition(-3000);
    QCOMPARE(zoom.Value(), 3000);
    QCOMPARE(scrolls, 1);
    QCOMPARE(changes, 3);
    bar->setSliderDown(false);
    // The release raises Change even though the value was already 3000 and does not move again.
    QCOMPARE(changes, 4);
    QCOMPARE(zoom.Value(), 3000);

    zoom.SetValue(5000);  // from code: the widget follows, with the model's one change
    QCOMPARE(bar->value(), -5000);
    QCOMPARE(changes, 5);
}

void QtFormsTest::pictureBoxPaintsInItsScale()
{
    Harness h;
    forms::PictureBox& pic = h.form.pic;  // 400 x 100 pixels
    // 4000 units over 400 pixels make 10 units to the pixel across. Down the box a unit stays one
    // pixel, so the two axes have different scales.
    pic.SetScaleWidth(4000);
    h.Show();
    // Covers pixels 100 to 200 across and 20 to 60 down; the points tested below lie just inside
    // and just outside these edges.
    pic.FilledBox(1000, 20, 2000, 60, forms::RGB(255, 0, 0));
    pic.Line(0, 90, 4000, 90, forms::RGB(0, 0, 255));
    pic.SetCurrentX(3000);
    pic.SetCurrentY(0);
    pic.SetFontName("Courier New");
    pic.SetFontSize(12);
    pic.SetDrawColor(forms::RGB(0, 128, 0));
    pic.Print("MMMM");
    QWidget* w = h.widget<QWidget>(pic);
    const QImage image = w->grab().toImage();
    // Takes widget pixels and converts them to image pixels, since on a display with scaling the
    // grabbed image is larger than the widget.
    auto at = [&](int x, int y) { return image.pixelColor(x * image.width() / w->width(), y * image.height() / w->height()); };
    QCOMPARE(at(150, 40), QColor(255, 0, 0));  // x 1500, y 40
    // One pixel in from the top left corner, to catch a box painted slightly out of place.
    QCOMPARE(at(101, 21), QColor(255, 0, 0));
    QCOMPARE(at(95, 40), QColor(255, 255, 192));  // left of it: the background
    QCOMPARE(at(150, 70), QColor(255, 255, 192));  // below it
    QCOMPARE(at(205, 40), QColor(255, 255, 192));
    QCOMPARE(at(50, 90), QColor(0, 0, 255));
    // The text is as wide as the box measured it.
    const int right = static_cast<int>(300 + pic.Ops().back().x2 / 10 - pic.Ops().back().x1 / 10);
    // Print's operation is the last in the list, and its x1 and x2 divided by 10 give the measured
    // width in pixels. Columns are scanned from left to right, so the last one with ink is what
    // remains in inkRight.
    int inkRight = 0;
    for (int x = 300; x < 400; ++x)
        for (int y = 0; y < 20; ++y)
            if (at(x, y) != QColor(255, 255, 192)) inkRight = x;
    QVERIFY2(inkRight > 300 && inkRight <= right, qPrintable(QString("ink to %1, measured to %2").arg(inkRight).arg(right)));
    // Allows a few pixels because a glyph's ink may end before its advance width does.
    QVERIFY(inkRight > right - 6);

    pic.Cls();
    // Grabs again and looks the point up by hand, because at() reads the image taken before the
    // clear. It is the middle of the former red box.
    QCOMPARE(h.widget<QWidget>(pic)->grab().toImage().pixelColor(image.width() * 150 / 400, image.height() * 40 / 100),
             QColor(255, 255, 192));
}

void QtFormsTest::pictureBoxMouseInItsScale()
{
    Harness h;
    forms::PictureBox& pic = h.form.pic;
    pic.SetScaleWidth(4000);
    struct Down {
        int button, shift;
        float x, y;
    };
    std::vector<Down> downs;
    int doubles = 0;
    pic.MouseDown = [&](int button, int shift, float x, float y) { downs.push_back({button, shift, x, y}); };
    pic.DblClick = [&] { ++doubles; };
    h.Show();
    QWidget* w = h.widget<QWidget>(pic);
    // Pixel (100, 30) must arrive as x 1000, y 30: ten units to the pixel across, one down.
    QTest::mouseClick(w, Qt::RightButton, Qt::ShiftModifier, QPoint(100, 30));
    QTest::mouseClick(w, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, QPoint(300, 60));
    QCOMPARE(downs.size(), size_t(2));
    QCOMPARE(downs[0].button, 2);
    QCOMPARE(downs[0].shift, 1);
    QCOMPARE(downs[0].x, 1000.0f);
    QCOMPARE(downs[0].y, 30.0f);
    QCOMPARE(downs[1].button, 1);
    // Shift counts 1, Ctrl 2 and Alt 4, so Ctrl with Alt gives 6.
    QCOMPARE(downs[1].shift, 6);
    QCOMPARE(downs[1].x, 3000.0f);
    // The second press of a double click is the double click only.
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(doubles, 1);
    QCOMPARE(downs.size(), size_t(2));
}

void QtFormsTest::keyPreviewSeesKeysFirst()
{
    Harness h;
    std::vector<std::pair<int, int>> downs;
    std::vector<int> presses;
    // Matches no key code, so at first the handler lets everything through.
    int16_t swallow = -1;
    // The code comes by reference: writing 0 takes the key. It is recorded before that, so a
    // swallowed key still shows up in downs.
    h.form.KeyDown = [&](int16_t& code, int16_t shift) {
        downs.emplace_back(code, shift);
        if (code == swallow) code = 0;
    };
    h.form.KeyPress = [&](int16_t& ascii) { presses.push_back(ascii); };
    h.form.SetKeyPreview(true);
    h.Show();
    h.form.txtA.SetFocus();
    QTRY_COMPARE(QApplication::focusWidget(), h.widget<QWidget>(h.form.txtA));
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), k, m); };
    key(Qt::Key_1);
    key(Qt::Key_E);
    key(Qt::Key_3, Qt::KeypadModifier);
    key(Qt::Key_Up);
    // KeyDown reports keys, not characters: E is 69 though a small e is typed, and the keypad's 3
    // is 99 where the main row's is 51. Up appears here but not in presses, as it types nothing.
    QCOMPARE(downs, (std::vector<std::pair<int, int>>{{49, 0}, {69, 0}, {99, 0}, {38, 0}}));
    QCOMPARE(presses, (std::vector<int>{'1', 'e', '3'}));
    QCOMPARE(h.form.txtA.Text(), std::string("1e3"));

    // A key the handler takes (code 0) goes no further.
    swallow = 84;
    key(Qt::Key_T);
    QCOMPARE(h.form.txtA.Text(), std::string("1e3"));
    // A key taken in KeyDown raises no KeyPress either, so the count stays at the earlier three.
    QCOMPARE(presses.size(), size_t(3));

    // Without preview the form sees keys only when no control has the focus.
    h.form.SetKeyPreview(false);
    downs.clear();
    key(Qt::Key_2);
    QVERIFY(downs.empty());
    QCOMPARE(h.form.txtA.Text(), std::string("1e32"));

    // A text box's own key handler may change the character typed.
    h.form.txtA.KeyPress = [](int16_t& ascii) {
        if (ascii >= 'a' && ascii <= 'z') ascii = static_cast<int16_t>(ascii - 32);
    };
    key(Qt::Key_T);
    QCOMPARE(h.form.txtA.Text(), std::string("1e32T"));
}

void QtFormsTest::keyHandlerThatShowsADialogRunsOnce()
{
    // Alt with a bell key asks for the range in a modal dialog; once that
    // closes, the same key must not reach the handler again.
    Harness h;
    // Declared after the harness so that it is destroyed before the platform it refers to.
    TestForm dialog(h.platform);
    h.platform.Attach(dialog);
    int runs = 0;
    h.form.SetKeyPreview(true);
    h.form.KeyDown = [&](int16_t& code, int16_t shift) {
        if (code != 51 || shift != 4) return;
        ++runs;
        // Must be queued before the modal show, which does not return until the dialog is hidden;
        // the timer fires inside its nested loop.
        QTimer::singleShot(30, [&] { dialog.Hide(); });
        dialog.Show(true);
        // As under X11, where the window is active again only later.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
    };
    h.Show();
    h.form.cmdOK.SetFocus();
    QTRY_COMPARE(QApplication::focusWidget(), h.widget<QWidget>(h.form.cmdOK));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3, Qt::AltModifier);
    // Gives a second delivery of the key time to arrive; checking at once could miss it.
    QTest::qWait(100);
    QCOMPARE(runs, 1);
    QVERIFY(!dialog.Visible());
}

void QtFormsTest::keysReachTheFormWhenNoControlHasTheFocus()
{
    // With nothing focused (as after a dialog under X11) the window takes
    // the keys: each reaches the form, also after a key that a control took.
    Harness h;
    std::vector<int> downs;
    h.form.KeyDown = [&](int16_t& code, int16_t) { downs.push_back(code); };
    h.Show();
    h.form.txtA.SetFocus();
    QTRY_COMPARE(QApplication::focusWidget(), h.widget<QWidget>(h.form.txtA));
    // One call site, so that Qt's key events are made at one address.
    auto key = [](QWidget* at, Qt::Key k) { QTest::keyClick(at, k); };
    key(QApplication::focusWidget(), Qt::Key_1);
    QCOMPARE(h.form.txtA.Text(), std::string("1"));
    QApplication::focusWidget()->clearFocus();
    QCOMPARE(QApplication::focusWidget(), nullptr);
    key(h.window(), Qt::Key_2);
    key(h.window(), Qt::Key_3);
    // The 1 typed in the text box is absent, since preview is off and a control had the focus. The
    // two keys sent to the window arrive as 50 and 51.
    QCOMPARE(downs, (std::vector<int>{50, 51}));
}

void QtFormsTest::menuShortcutWinsOverTheTextField()
{
    QtPlatform platform;
    TestForm form(platform);
    forms::MenuItem tools{"mnuTools", "Tools"};
    forms::MenuItem record{"mnuRecC", "Record continuously from bells", "Ctrl+C"};
    tools.Add(record);
    // The menu is complete before the form is attached and shown, so the shortcut exists when the
    // window first appears.
    form.AddMenu(tools);
    int chosen = 0;
    record.Click = [&] { ++chosen; };
    platform.Attach(form);
    form.Show();
    QVERIFY(QTest::qWaitForWindowActive(platform.WindowOf(form)));
    form.txtA.SetText("0.35");
    form.txtA.SetFocus();
    auto* edit = qobject_cast<QLineEdit*>(platform.WidgetOf(form.txtA));
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    // With text selected the field would take Ctrl+C as its copy.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(chosen, 1);
}

void QtFormsTest::modalShowReturnsOnceHidden()
{
    Harness h;
    bool wasModal = false, ran = false;
    // Queued first because Show(true) blocks. The modality is read in here, while the window is
    // up; after the return it is hidden and the state could no longer be observed.
    QTimer::singleShot(30, [&] {
        wasModal = h.window()->isVisible() && h.window()->windowModality() == Qt::ApplicationModal;
        ran = true;
        h.form.Hide();
    });
    h.form.Show(true);
    QVERIFY(ran);
    QVERIFY(wasModal);
    QVERIFY(!h.window()->isVisible());
    QVERIFY(!h.form.Visible());

    // The user closing it hides it too (no unload handler here).
    QTimer::singleShot(30, [&] { h.window()->close(); });
    h.form.Show(true);
    QVERIFY(!h.form.Visible());

    // Shown modeless, it returns at once.
    h.form.Show();
    QVERIFY(h.window()->isVisible());
    // The same form was modal twice before, so this also shows that the modality is taken back.
    QCOMPARE(h.window()->windowModality(), Qt::NonModal);
}

void QtFormsTest::timerFollowsEnabledAndInterval()
{
    Harness h;
    int ticks = 0;
    h.form.tmr.Tick = [&] { ++ticks; };
    h.form.tmr.SetInterval(20);
    h.Show();
    QTest::qWait(60);
    // An interval alone does not start the timer: 60 ms is three intervals, and no tick has come.
    QCOMPARE(ticks, 0);  // disabled
    h.form.tmr.SetEnabled(true);
    // Two ticks prove that it repeats and does not fire just once.
    QTRY_VERIFY(ticks >= 2);
    h.form.tmr.SetEnabled(false);
    const int stopped = ticks;
    // Four intervals long, enough for a timer still running to show itself.
    QTest::qWait(80);
    QCOMPARE(ticks, stopped);

    // A tick whose handler yields is not run again inside itself.
    int depth = 0, deepest = 0;
    h.form.tmr.Tick = [&] {
        ++ticks;
        // depth counts the handlers now on the stack. The wait below runs the event loop for more
        // than two intervals, so a tick let in during it would raise deepest to 2.
        deepest = std::max(deepest, ++depth);
        QTest::qWait(50);
        --depth;
    };
    h.form.tmr.SetEnabled(true);
    // Needs two completed rounds, so it also shows that ticks resume after a handler that yielded.
    QTRY_VERIFY(ticks >= stopped + 2);
    h.form.tmr.SetEnabled(false);
    QCOMPARE(deepest, 1);
}

void QtFormsTest::unhandledErrorIsReportedNotThrown()
{
    Harness h;
    // The error leaves the handler in the middle of Qt's event delivery, where the platform has to
    // stop it and turn it into a message box.
    h.form.cmdOK.Click = [] { core::Raise(core::errOverflow); };
    h.Show();
    QTest::mouseClick(h.widget<QPushButton>(h.form.cmdOK), Qt::LeftButton);
    // mouseClick delivers its events directly, and the harness answers the box at once, so the
    // request is already there.
    QCOMPARE(h.messages.size(), size_t(1));
    QCOMPARE(h.messages[0].text, std::string("Error 6: Overflow"));
    QCOMPARE(h.messages[0].title, std::string("Tanvo4_6"));
    // The window is still there and answers.
    int clicks = 0;
    h.form.cmdOK.Click = [&] { ++clicks; };
    QTest::mouseClick(h.widget<QPushButton>(h.form.cmdOK), Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

// The child: a modal form whose timer ends the program from inside the
// nested loop; nothing may run afterwards.
static int RunQuitChild(int argc, char** argv)
{
    // Runs in a process of its own because Quit ends the whole program and would take the test run
    // with it.
    QApplication app(argc, argv);
    QtPlatform platform;
    TestForm form(platform);
    form.tmr.SetInterval(10);
    form.tmr.Tick = [&] {
        // The one line that may reach the output. The other prints are markers: each would betray
        // code that ran on after Quit.
        std::printf("quitting\n");
        platform.Quit();
        std::printf("ran on after quit\n");
    };
    // Due long after the 10 ms tick, so it prints only if an event loop is still turning after
    // Quit.
    QTimer::singleShot(200, [] { std::printf("event after quit\n"); });
    form.tmr.SetEnabled(true);
    form.Show(true);
    std::printf("modal show returned\n");
    // Differs from the 0 that the parent expects, so a modal show that returns is seen in the exit
    // code as well.
    return 3;
}

void QtFormsTest::quitEndsTheProgramFromANestedLoop()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the child run without a display, whatever platform the tests themselves use.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--quit-child"});
    // A bound on the wait, so a child that hangs fails the test and does not stall the run.
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // The child's stdout is a pipe and therefore buffered, so the text arrives only if the way the
    // program ends flushes it.
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), QString("quitting\n"));
}

int main(int argc, char** argv)
{
    // Decided before the QApplication is made, since a process may have just one and the child
    // makes its own. It also keeps the flag away from Qt Test, which parses the remaining
    // arguments.
    if (argc > 1 && std::string(argv[1]) == "--quit-child") return RunQuitChild(argc, argv);
    QApplication app(argc, argv);
    QtFormsTest test;
    // The result is the number of failed tests, so the process exits with 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "qt_forms_test.moc"
