// The window layer's rules: which changes run handlers, validation, scroll
// ranges, retained drawing.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "fake/fake_platform.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/picture_box.h"

namespace forms {
namespace {

// Gives each test a fake platform and an empty form, on which it builds the controls it needs. The
// tests set values or press buttons from code and count the handler calls that follow. Validation
// links the controls through the form: a button press first asks the focused field, whose refusal
// stops the click.
struct Fixture : ::testing::Test {
    tanvo::test::FakePlatform platform;
    // The form is built on the platform, so it must be declared after it: members are constructed
    // in order and destroyed in reverse.
    Form form{platform, "F", "F"};
};

TEST_F(Fixture, CheckBoxClickRunsOnlyWhenTheValueChanges)
{
    CheckBox box(form, "chk");
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    box.SetValue(1);
    box.SetValue(1);
    box.SetValue(0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Fixture, OptionButtonsClearTheirSiblingsInTheSameContainer)
{
    Frame frame(form, "fra");
    OptionButton a(form, "a"), b(form, "b"), other(form, "c");
    a.SetContainer(&frame);
    b.SetContainer(&frame);
    // Set first and left in the form itself, so that the later clicks inside the frame would show
    // if clearing reached beyond one container.
    other.SetValue(true);
    a.SetValue(true);
    b.SetValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(other.Value());
}

TEST_F(Fixture, ScrollBarRangesMayBeReversedAndBoundsClampTheValue)
{
    ScrollBar zoom(form, "h", Orientation::Horizontal);
    int changes = 0;
    zoom.Change = [&] { ++changes; };
    zoom.SetMin(5600);
    zoom.SetMax(2800);
    // Setting the bounds may itself move the value and run Change, so the count starts again here.
    changes = 0;
    zoom.SetValue(4000);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(zoom.SetValue(6000), core::RuntimeError);
    ScrollBar rows(form, "v", Orientation::Vertical);
    rows.SetMin(1);
    rows.SetMax(100);
    rows.SetValue(90);
    // Narrowing the range pulls the value 90 down to 50 without an error, whereas setting a value
    // outside the range throws.
    rows.SetMax(50);
    EXPECT_EQ(rows.Value(), 50);
}

TEST_F(Fixture, ButtonPressValidatesTheFocusedFieldFirst)
{
    TextBox field(form, "txt", "bad");
    CommandButton ok(form, "ok", "OK");
    int clicks = 0;
    ok.Click = [&] { ++clicks; };
    // Runs on the press, not on SetText: "bad" cancels and the click is lost, then "good" lets the
    // second press through.
    field.Validate = [&](bool& cancel) { cancel = field.Text() == "bad"; };
    field.SetFocus();
    ok.Press();
    EXPECT_EQ(clicks, 0);
    field.SetText("good");
    ok.Press();
    EXPECT_EQ(clicks, 1);
}

// A refused value never traps the user: the cancel button gets out, and a
// box that cannot be reached to put right is not checked.
TEST_F(Fixture, CancelAndUnreachableFieldsAreNotValidated)
{
    struct Case {
        bool cancelButton, enabled, visible, pressed;
    };
    // Only the first case blocks the click: an ordinary button with a field that is enabled and
    // visible. Each of the others changes one flag, and that is enough to let the press through.
    for (const Case& c : {Case{false, true, true, false}, Case{true, true, true, true}, Case{false, false, true, true},
                          Case{false, true, false, true}}) {
        Form f(platform, "F", "F");
        TextBox field(f, "txt", "bad");
        CommandButton button(f, "cmd", "Button");
        button.SetCancel(c.cancelButton);
        int clicks = 0;
        button.Click = [&] { ++clicks; };
        field.Validate = [](bool& cancel) { cancel = true; };
        // Focus is given while the field can still take it; it is disabled or hidden afterwards.
        field.SetFocus();
        field.SetEnabled(c.enabled);
        field.SetVisible(c.visible);
        button.Press();
        EXPECT_EQ(clicks, c.pressed ? 1 : 0) << c.cancelButton << c.enabled << c.visible;
    }
}

TEST_F(Fixture, ComboListWithoutEditBoxTakesOnlyItsItems)
{
    ComboBox list(form, "cmb", ComboStyle::DropDownList);
    list.AddItem("4");
    list.AddItem("5");
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    // Text that matches an item selects it and runs Click once, just as a choice from the list
    // would.
    list.SetText("5");
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_THROW(list.SetText("9"), core::RuntimeError);
}

TEST_F(Fixture, PictureBoxMeasuresAndRecordsInItsScale)
{
    PictureBox box(form, "pic", platform);
    box.Move(0, 0, 1500, 1500);  // 100 x 100 nominal pixels
    // Only the horizontal scale changes: 4000 units over 100 pixels make 40 units a pixel, while
    // heights stay in pixels. A digit 10 pixels wide therefore measures 400, and "12" measures
    // 800.
    box.SetScaleWidth(4000);
    box.SetFontSize(12);
    EXPECT_DOUBLE_EQ(box.ScaleHeight(), 100);
    EXPECT_DOUBLE_EQ(box.TextHeight("1"), 18);
    EXPECT_DOUBLE_EQ(box.TextWidth("1"), 10 * 40);
    box.FilledBox(10, 0, 20, 5, RGB(0, 255, 0));
    box.Print("12", false);
    EXPECT_DOUBLE_EQ(box.CurrentX(), 20 + 800);  // printed after the box
    ASSERT_EQ(box.Ops().size(), 2u);
    EXPECT_EQ(box.Ops()[1].text, "12");
    box.Cls();
    EXPECT_TRUE(box.Ops().empty());
    EXPECT_EQ(box.CurrentX(), 0);
}

TEST(SerialNames, PortTextsMapToDevices)
{
    // COM numbers start at 1 and ttyS numbers at 0, so COM12 becomes ttyS11. Letter case does not
    // matter, and a bare device name gets /dev/ in front.
    EXPECT_EQ(SerialDevicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(SerialDevicePath("com12"), "/dev/ttyS11");
    EXPECT_EQ(SerialDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevicePath("ttyACM0"), "/dev/ttyACM0");
    EXPECT_THROW(SerialDevicePath("COM"), core::RuntimeError);
    EXPECT_THROW(SerialDevicePath("COMx"), core::RuntimeError);
    EXPECT_THROW(SerialDevicePath(""), core::RuntimeError);
}

}  // namespace
}  // namespace forms
