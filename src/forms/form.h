#pragma once
// A window of controls. Forms are created once, hidden, and shown and
// hidden again by the program; a modal show returns when the form hides.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/menu.h"

namespace forms {

class Platform;
class Form;

class FormView {
public:
    virtual ~FormView() = default;
    virtual void Refresh(Form& form) = 0;
    // Put the window in front of the program's other windows.
    virtual void Raise(Form&) {}
};

enum class BorderStyle { Sizable, FixedSingle, FixedDialog, FixedToolWindow };
enum class StartPosition { Manual, CenterOwner, CenterScreen };

class Form : public ControlSet {
public:
    Form(Platform& platform, std::string name, std::string caption);
    virtual ~Form() = default;

    const std::string& Name() const { return name_; }
    Platform& GetPlatform() const { return platform_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c);

    // Geometry in twips.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Move(int left, int top, int width, int height);
    void SetTop(int t) { Move(left_, t, width_, height_); }
    void SetHeight(int h) { Move(left_, top_, width_, h); }

    BorderStyle Border() const { return border_; }
    void SetBorder(BorderStyle b) { border_ = b; }
    // Without a control box the title bar has no close, minimise or
    // maximise button and no window menu.
    bool ControlBox() const { return controlBox_; }
    void SetControlBox(bool b) { controlBox_ = b; }
    bool MaxButton() const { return maxButton_; }
    void SetMaxButton(bool b) { maxButton_ = b; }
    bool MinButton() const { return minButton_; }
    void SetMinButton(bool b) { minButton_ = b; }
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void SetShowInTaskbar(bool b) { showInTaskbar_ = b; }
    StartPosition Start() const { return start_; }
    void SetStart(StartPosition s) { start_ = s; }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool k) { keyPreview_ = k; }

    bool Visible() const { return visible_; }
    bool Modal() const { return modal_; }
    // Shows the form; a modal show returns once the form is hidden again.
    void Show(bool modal = false);
    void Hide();
    // Brings the window to the front.
    void ZOrder();
    // The user closed the window: runs QueryUnload/Unload, then hides.
    void UserClose();

    // Menus in menu-bar order.
    const std::vector<MenuItem*>& MenuBar() const { return menuBar_; }
    void AddMenu(MenuItem& menu) { menuBar_.push_back(&menu); }
    Control* Find(const std::string& name) const;

    // Events (key codes and shift masks as the program's handlers take them).
    std::function<void(int16_t& keyCode, int16_t shift)> KeyDown;
    std::function<void(int16_t& keyAscii)> KeyPress;
    std::function<void()> Activate;
    std::function<void()> Unload;

    void SetView(FormView* v) { view_ = v; }
    FormView* View() const { return view_; }

private:
    void Changed();
    Platform& platform_;
    std::string name_, caption_;
    int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    BorderStyle border_ = BorderStyle::Sizable;
    bool controlBox_ = true, maxButton_ = true, minButton_ = true, showInTaskbar_ = true, keyPreview_ = false;
    StartPosition start_ = StartPosition::Manual;
    bool visible_ = false, modal_ = false;
    std::vector<MenuItem*> menuBar_;
    FormView* view_ = nullptr;
};

inline Form& Control::Owner() const { return static_cast<Form&>(owner_); }

}  // namespace forms
