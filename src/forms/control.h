#pragma once
// Controls as the program's procedures see them: properties that code reads
// and writes, and event handlers. A view (the Qt layer, or nothing in tests)
// is told of every change and feeds user actions back through the User* calls.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/style.h"

namespace forms {

class Form;
class Control;

// What a control needs of the form it is on: the form's controls and the
// one that has the focus. Every form is one.
class ControlSet {
public:
    ControlSet(const ControlSet&) = delete;
    ControlSet& operator=(const ControlSet&) = delete;

    // Controls in creation order.
    const std::vector<Control*>& Controls() const { return controls_; }
    void Register(Control& c) { controls_.push_back(&c); }
    Control* ActiveControl() const { return active_; }
    void SetActiveControl(Control* c) { active_ = c; }
    // Runs the active control's validation as the focus moves on to `next`
    // (where ChecksLeaving says so); false keeps the focus there.
    bool ValidateActive(const Control* next);

protected:
    ControlSet() = default;
    ~ControlSet() = default;

private:
    std::vector<Control*> controls_;
    Control* active_ = nullptr;
};

class ControlView {
public:
    virtual ~ControlView() = default;
    virtual void Refresh(Control& control) = 0;
    // Only a picture box's drawing has changed (an operation added, or a
    // clear): called for every operation, so cheaper than a refresh.
    virtual void Redrawn(Control& control) { Refresh(control); }
    virtual void Focus(Control&) {}
    // Put the control above its overlapping siblings.
    virtual void Raise(Control&) {}
};

enum class ControlKind { Label, TextBox, CheckBox, OptionButton, ComboBox, ListBox, CommandButton, Frame, ScrollBar, PictureBox, Timer };
enum class Alignment { Left, Right, Center };

class Control {
public:
    Control(ControlSet& owner, std::string name, ControlKind kind);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const std::string& Name() const { return name_; }
    ControlKind Kind() const { return kind_; }
    // The form (defined with Form).
    Form& Owner() const;

    // Geometry in twips, relative to the container (a frame or the form).
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Move(int left, int top, int width, int height);
    void SetLeft(int v) { Move(v, top_, width_, height_); }
    void SetTop(int v) { Move(left_, v, width_, height_); }
    void SetWidth(int v) { Move(left_, top_, v, height_); }
    void SetHeight(int v) { Move(left_, top_, width_, v); }

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);

    const std::string& ToolTip() const { return toolTip_; }
    void SetToolTip(std::string t);

    Control* Container() const { return container_; }
    void SetContainer(Control* frame) { container_ = frame; }

    const Font& GetFont() const { return font_; }
    void SetFont(const Font& f);
    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c);
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    bool HasBackColor() const { return hasBackColor_; }

    // Give the control the focus (and tell the form which control has it).
    void SetFocus();
    // Bring the control in front of the controls it overlaps.
    void ZOrder();

    void SetView(ControlView* view) { view_ = view; }
    ControlView* View() const { return view_; }

protected:
    void Changed();
    virtual void Moved() {}
    ControlSet& OwnerSet() const { return owner_; }

private:
    ControlSet& owner_;
    std::string name_;
    ControlKind kind_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string toolTip_;
    Control* container_ = nullptr;
    Font font_;
    Color foreColor_ = kBlack;
    Color backColor_ = kButtonFace;
    bool hasBackColor_ = false;
    ControlView* view_ = nullptr;
};

class Label : public Control {
public:
    Label(ControlSet& owner, std::string name, std::string caption = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool a);
    // A single-line border round the label.
    bool Border() const { return border_; }
    void SetBorder(bool b);

private:
    std::string caption_;
    Alignment alignment_ = Alignment::Left;
    bool autoSize_ = false;
    bool border_ = false;
};

class TextBox : public Control {
public:
    TextBox(ControlSet& owner, std::string name, std::string text = {});
    const std::string& Text() const { return text_; }
    // Setting the text from code runs Change when it differs.
    void SetText(std::string t);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool m);
    bool Locked() const { return locked_; }
    void SetLocked(bool l);
    // A multi-line box with a vertical scroll bar scrolls its text; one
    // without shows it whole.
    bool VerticalScrollBar() const { return verticalScrollBar_; }
    void SetVerticalScrollBar(bool v);

    // The user typed: the same as SetText.
    void UserEdit(std::string t) { SetText(std::move(t)); }
    // The focus is leaving: runs Validate; false keeps the focus here.
    bool RunValidate();

    std::function<void()> Change;
    std::function<void(bool& cancel)> Validate;
    std::function<void(int16_t& keyAscii)> KeyPress;

private:
    std::string text_;
    bool multiLine_ = false;
    bool locked_ = false;
    bool verticalScrollBar_ = false;
};

class CheckBox : public Control {
public:
    CheckBox(ControlSet& owner, std::string name, std::string caption = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c);
    // 0 unticked, 1 ticked. Setting a new value runs Click, from code too.
    int Value() const { return value_; }
    void SetValue(int v);
    bool Ticked() const { return value_ == 1; }
    void SetTicked(bool t) { SetValue(t ? 1 : 0); }
    bool CaptionLeft() const { return captionLeft_; }
    void SetCaptionLeft(bool l) { captionLeft_ = l; }
    std::function<void()> Click;

private:
    std::string caption_;
    int value_ = 0;
    bool captionLeft_ = false;
};

class OptionButton : public Control {
public:
    OptionButton(ControlSet& owner, std::string name, std::string caption = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c);
    bool Value() const { return value_; }
    // Selecting one clears the other options of the same container and runs Click.
    void SetValue(bool v);
    std::function<void()> Click;

private:
    std::string caption_;
    bool value_ = false;
};

class ListControl : public Control {
public:
    using Control::Control;
    int ListCount() const { return static_cast<int>(items_.size()); }
    const std::string& List(int index) const;
    const std::vector<std::string>& Items() const { return items_; }
    void AddItem(std::string item);
    void AddItem(std::string item, int index);
    void RemoveItem(int index);
    void Clear();
    // -1 when nothing is chosen. Setting it runs Click.
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);
    std::function<void()> Click;
    std::function<void()> DblClick;

protected:
    virtual void OnIndexChosen() {}
    std::vector<std::string> items_;
    int listIndex_ = -1;
};

enum class ComboStyle { DropDownCombo, SimpleCombo, DropDownList };

class ComboBox : public ListControl {
public:
    ComboBox(ControlSet& owner, std::string name, ComboStyle style = ComboStyle::DropDownCombo);
    ComboStyle Style() const { return style_; }
    const std::string& Text() const { return text_; }
    // The edit text; runs Change when it differs.
    void SetText(std::string t);
    void UserEdit(std::string t) { SetText(std::move(t)); }
    std::function<void()> Change;
    // A character typed into the edit box, before it reaches the text.
    std::function<void(int16_t& keyAscii)> KeyPress;

protected:
    void OnIndexChosen() override;

private:
    ComboStyle style_;
    std::string text_;
};

class ListBox : public ListControl {
public:
    ListBox(ControlSet& owner, std::string name);
    std::string Text() const { return listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)] : std::string(); }
    std::function<void(int button, int shift, float x, float y)> MouseDown;
};

class CommandButton : public Control {
public:
    CommandButton(ControlSet& owner, std::string name, std::string caption = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c);
    bool IsDefault() const { return default_; }
    void SetDefault(bool d) { default_ = d; }
    bool IsCancel() const { return cancel_; }
    void SetCancel(bool c) { cancel_ = c; }
    // A press by the user: the focused control is validated first, and a
    // refused value keeps the button from acting.
    void Press();
    std::function<void()> Click;

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
};

// Whether moving on from the focused control to `next` runs its check: only
// a text box's, never for the cancel button (which always gets the user
// out), and never for a box the user cannot reach to put right (disabled or
// hidden).
bool ChecksLeaving(const Control& active, const Control* next);

class Frame : public Control {
public:
    Frame(ControlSet& owner, std::string name, std::string caption = {});
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c);
    std::function<void(int button, int shift, float x, float y)> MouseDown;

private:
    std::string caption_;
};

enum class Orientation { Horizontal, Vertical };

class ScrollBar : public Control {
public:
    ScrollBar(ControlSet& owner, std::string name, Orientation orientation);
    Orientation GetOrientation() const { return orientation_; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    int SmallChange() const { return smallChange_; }
    int LargeChange() const { return largeChange_; }
    // Values must lie between Min and Max (either may be the larger);
    // a new value runs Change. Moving a bound past the value moves the value.
    void SetMin(int v);
    void SetMax(int v);
    void SetValue(int v);
    void SetSmallChange(int v);
    void SetLargeChange(int v);
    // The user drags the thumb (Scroll) or lets it go / clicks (Change).
    void UserScroll(int v);
    void UserChange(int v);
    std::function<void()> Change;
    std::function<void()> Scroll;

private:
    void Clamp();
    Orientation orientation_;
    int min_ = 0, max_ = 32767, value_ = 0;
    int smallChange_ = 1, largeChange_ = 1;
};

class Timer : public Control {
public:
    Timer(ControlSet& owner, std::string name);
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    // Enabled (inherited) starts and stops it; Timer runs after each Interval.
    std::function<void()> Tick;
    void Fire();

private:
    int interval_ = 0;
};

}  // namespace forms
