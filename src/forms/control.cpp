/*
 * Holds the state of a form's controls and carries each change to the attached view and to the
 * program's handlers. A typical setter checks its argument, stores it, has Changed refresh the
 * view, and runs the handler last, so a handler sees the new state and may itself set properties.
 * User actions come in through calls such as Press and UserChange. The ControlSet shared by a
 * form's controls lists them and remembers which has the focus, which option groups and validation
 * depend on.
 */
#include "forms/control.h"

#include "core/errors.h"

namespace forms {

Control::Control(ControlSet& owner, std::string name, ControlKind kind) : owner_(owner), name_(std::move(name)), kind_(kind)
{
    // The set keeps a bare pointer and has no way to drop it, so a control must live as long as
    // its set is used. The derived part is not built yet at this point.
    owner.Register(*this);
}

bool ControlSet::ValidateActive(const Control* next)
{
    // The cast holds because ChecksLeaving is true only for a control of kind TextBox.
    if (active_ && ChecksLeaving(*active_, next)) return static_cast<TextBox*>(active_)->RunValidate();
    return true;
}

bool ChecksLeaving(const Control& active, const Control* next)
{
    if (active.Kind() != ControlKind::TextBox || !active.Enabled() || !active.Visible()) return false;
    // A null next counts as no cancel button, so the check still runs.
    const auto* button = next && next->Kind() == ControlKind::CommandButton ? static_cast<const CommandButton*>(next) : nullptr;
    return !(button && button->IsCancel());
}

void Control::Changed()
{
    if (view_) view_->Refresh(*this);
}

void Control::Move(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Moved comes before the refresh so that a derived class can adjust itself to the new size
    // before the view reads it.
    Moved();
    Changed();
}

void Control::SetVisible(bool v)
{
    if (visible_ == v) return;
    visible_ = v;
    Changed();
}

void Control::SetEnabled(bool v)
{
    if (enabled_ == v) return;
    enabled_ = v;
    Changed();
}

void Control::SetToolTip(std::string t)
{
    toolTip_ = std::move(t);
    Changed();
}

void Control::SetFont(const Font& f)
{
    font_ = f;
    Changed();
}

void Control::SetForeColor(Color c)
{
    foreColor_ = c;
    Changed();
}

void Control::SetBackColor(Color c)
{
    backColor_ = c;
    // Stays set from the first call on, even if the colour equals the default.
    hasBackColor_ = true;
    Changed();
}

void Control::SetFocus()
{
    // Recorded before the view acts, so code run by the view's Focus already finds this control
    // active. No validation happens here; a caller that needs it runs ValidateActive first.
    owner_.SetActiveControl(this);
    if (view_) view_->Focus(*this);
}

void Control::ZOrder()
{
    if (view_) view_->Raise(*this);
}

Label::Label(ControlSet& owner, std::string name, std::string caption)
    : Control(owner, std::move(name), ControlKind::Label), caption_(std::move(caption))
{
}

void Label::SetCaption(std::string c)
{
    caption_ = std::move(c);
    Changed();
}

void Label::SetAlignment(Alignment a)
{
    alignment_ = a;
    Changed();
}

void Label::SetAutoSize(bool a)
{
    autoSize_ = a;
    Changed();
}

void Label::SetBorder(bool b)
{
    border_ = b;
    Changed();
}

TextBox::TextBox(ControlSet& owner, std::string name, std::string text)
    : Control(owner, std::move(name), ControlKind::TextBox), text_(std::move(text))
{
}

void TextBox::SetText(std::string t)
{
    // Equal text ends here, which also stops a Change handler that sets the same text again from
    // calling itself without end.
    if (t == text_) return;
    text_ = std::move(t);
    Changed();
    if (Change) Change();
}

void TextBox::SetMultiLine(bool m)
{
    multiLine_ = m;
    Changed();
}

void TextBox::SetVerticalScrollBar(bool v)
{
    verticalScrollBar_ = v;
    Changed();
}

void TextBox::SetLocked(bool l)
{
    locked_ = l;
    Changed();
}

bool TextBox::RunValidate()
{
    // A handler refuses by setting this to true; with no handler the text is accepted.
    bool cancel = false;
    if (Validate) Validate(cancel);
    return !cancel;
}

CheckBox::CheckBox(ControlSet& owner, std::string name, std::string caption)
    : Control(owner, std::move(name), ControlKind::CheckBox), caption_(std::move(caption))
{
}

void CheckBox::SetCaption(std::string c)
{
    caption_ = std::move(c);
    Changed();
}

void CheckBox::SetValue(int v)
{
    // The value 2 is accepted as well; it runs Click like the others, but Ticked is true only for
    // 1.
    if (v < 0 || v > 2) core::Raise(core::errInvalidProperty);
    if (v == value_) return;
    value_ = v;
    Changed();
    if (Click) Click();
}

OptionButton::OptionButton(ControlSet& owner, std::string name, std::string caption)
    : Control(owner, std::move(name), ControlKind::OptionButton), caption_(std::move(caption))
{
}

void OptionButton::SetCaption(std::string c)
{
    caption_ = std::move(c);
    Changed();
}

void OptionButton::SetValue(bool v)
{
    if (v == value_) return;
    value_ = v;
    // The other options are cleared before Click runs, so the handler finds one choice in the
    // group. They are refreshed but do not run their own Click. Options directly on the form share
    // a null container and so form one group. Setting false clears only this option and runs no
    // Click.
    if (v) {
        for (Control* c : OwnerSet().Controls()) {
            if (c != this && c->Kind() == ControlKind::OptionButton && c->Container() == Container()) {
                auto* o = static_cast<OptionButton*>(c);
                if (o->value_) {
                    o->value_ = false;
                    o->Changed();
                }
            }
        }
    }
    Changed();
    if (v && Click) Click();
}

const std::string& ListControl::List(int index) const
{
    if (index < 0 || index >= ListCount()) core::Raise(core::errInvalidCall);
    return items_[static_cast<size_t>(index)];
}

void ListControl::AddItem(std::string item)
{
    items_.push_back(std::move(item));
    Changed();
}

void ListControl::AddItem(std::string item, int index)
{
    // An index equal to ListCount is allowed and appends.
    if (index < 0 || index > ListCount()) core::Raise(core::errInvalidCall);
    items_.insert(items_.begin() + index, std::move(item));
    Changed();
}

void ListControl::RemoveItem(int index)
{
    if (index < 0 || index >= ListCount()) core::Raise(core::errInvalidCall);
    items_.erase(items_.begin() + index);
    // Keeps the choice on the same item: with item 3 chosen, removing item 1 makes it 2. Removing
    // the chosen item leaves -1, without running Click.
    if (listIndex_ == index) listIndex_ = -1;
    else if (listIndex_ > index) --listIndex_;
    Changed();
}

void ListControl::Clear()
{
    items_.clear();
    listIndex_ = -1;
    Changed();
}

void ListControl::SetListIndex(int index)
{
    if (index < -1 || index >= ListCount()) core::Raise(core::errInvalidProperty);
    if (index == listIndex_) return;
    listIndex_ = index;
    // Lets a combo box take over the item's text before the view and Click can read it.
    OnIndexChosen();
    Changed();
    if (Click) Click();
}

ComboBox::ComboBox(ControlSet& owner, std::string name, ComboStyle style)
    : ListControl(owner, std::move(name), ControlKind::ComboBox), style_(style)
{
}

void ComboBox::SetText(std::string t)
{
    if (style_ == ComboStyle::DropDownList) {
        // A list without an edit box takes only the texts it holds.
        for (int i = 0; i < ListCount(); ++i)
            if (items_[static_cast<size_t>(i)] == t) {
                // Picking by text goes through the index, so it runs Click and not Change; the
                // first of equal items wins.
                SetListIndex(i);
                return;
            }
        // Empty text that matches no item clears the choice and goes on to the common path below.
        if (!t.empty()) core::Raise(core::errInvalidProperty);
        listIndex_ = -1;
    }
    if (t == text_) return;
    text_ = std::move(t);
    Changed();
    if (Change) Change();
}

void ComboBox::OnIndexChosen()
{
    text_ = listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)] : std::string();
}

ListBox::ListBox(ControlSet& owner, std::string name) : ListControl(owner, std::move(name), ControlKind::ListBox) {}

CommandButton::CommandButton(ControlSet& owner, std::string name, std::string caption)
    : Control(owner, std::move(name), ControlKind::CommandButton), caption_(std::move(caption))
{
}

void CommandButton::SetCaption(std::string c)
{
    caption_ = std::move(c);
    Changed();
}

void CommandButton::Press()
{
    if (!Enabled() || !Visible()) return;
    // A button that already has the focus is not leaving another control, so nothing is validated.
    if (OwnerSet().ActiveControl() != this && !OwnerSet().ValidateActive(this)) return;
    if (Click) Click();
}

Frame::Frame(ControlSet& owner, std::string name, std::string caption)
    : Control(owner, std::move(name), ControlKind::Frame), caption_(std::move(caption))
{
}

void Frame::SetCaption(std::string c)
{
    caption_ = std::move(c);
    Changed();
}

ScrollBar::ScrollBar(ControlSet& owner, std::string name, Orientation orientation)
    : Control(owner, std::move(name), ControlKind::ScrollBar), orientation_(orientation)
{
}

namespace {
// The bounds may come in either order, and both ends are included.
bool InRange(int v, int a, int b) { return a <= b ? (v >= a && v <= b) : (v >= b && v <= a); }
}  // namespace

void ScrollBar::Clamp()
{
    if (InRange(value_, min_, max_)) return;
    // Goes to the nearer bound: a value of 25 with bounds 0 and 10 becomes 10, and with bounds 50
    // and 100 becomes 50.
    int lo = std::min(min_, max_), hi = std::max(min_, max_);
    value_ = value_ < lo ? lo : hi;
    Changed();
    if (Change) Change();
}

void ScrollBar::SetMin(int v)
{
    if (v < -32768 || v > 32767) core::Raise(core::errInvalidProperty);
    min_ = v;
    Changed();
    // Runs after the bound is stored, so setting Min and Max in turn can move the value, and run
    // Change, at each step.
    Clamp();
}

void ScrollBar::SetMax(int v)
{
    if (v < -32768 || v > 32767) core::Raise(core::errInvalidProperty);
    max_ = v;
    Changed();
    Clamp();
}

void ScrollBar::SetValue(int v)
{
    if (!InRange(v, min_, max_)) core::Raise(core::errInvalidProperty);
    if (v == value_) return;
    value_ = v;
    Changed();
    if (Change) Change();
}

void ScrollBar::SetSmallChange(int v)
{
    if (v < 0 || v > 32767) core::Raise(core::errInvalidProperty);
    smallChange_ = v;
    Changed();
}

void ScrollBar::SetLargeChange(int v)
{
    if (v < 0 || v > 32767) core::Raise(core::errInvalidProperty);
    largeChange_ = v;
    Changed();
}

void ScrollBar::UserScroll(int v)
{
    // A position out of range is ignored here, where SetValue would raise. The view is not
    // refreshed, as the position came from the user's drag.
    if (!InRange(v, min_, max_) || v == value_) return;
    value_ = v;
    if (Scroll) Scroll();
}

void ScrollBar::UserChange(int v)
{
    if (!InRange(v, min_, max_)) return;
    // An equal value is not skipped: dragging to 40 has already stored 40 through UserScroll, and
    // letting go there must still run Change.
    value_ = v;
    if (Change) Change();
}

Timer::Timer(ControlSet& owner, std::string name) : Control(owner, std::move(name), ControlKind::Timer)
{
    // Unlike other controls a timer starts disabled, so it does not tick until code enables it.
    SetEnabled(false);
    SetVisible(false);
}

void Timer::SetInterval(int ms)
{
    if (ms < 0 || ms > 65535) core::Raise(core::errInvalidProperty);
    interval_ = ms;
    Changed();
}

void Timer::Fire()
{
    // Tested at each firing, so a call that comes after the timer was disabled does nothing; an
    // interval of 0 keeps it silent even when enabled.
    if (Enabled() && interval_ > 0 && Tick) Tick();
}

}  // namespace forms
