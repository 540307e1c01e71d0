#pragma once
#include <functional>
#include <string>
#include <vector>

namespace forms {

class MenuItem;

class MenuView {
public:
    virtual ~MenuView() = default;
    virtual void Refresh(MenuItem& item) = 0;
};

// A menu title or item. A hidden item's shortcut still works.
class MenuItem {
public:
    MenuItem(std::string name, std::string caption, std::string shortcut = {});
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string c);
    // "Ctrl+M" and the like; empty for none.
    const std::string& Shortcut() const { return shortcut_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Checked() const { return checked_; }
    void SetChecked(bool c);

    void Add(MenuItem& child) { children_.push_back(&child); }
    const std::vector<MenuItem*>& Children() const { return children_; }

    // Chosen by the user (or its shortcut): runs Click when enabled.
    void Choose();
    std::function<void()> Click;

    void SetView(MenuView* v) { view_ = v; }

private:
    void Changed();
    std::string name_, caption_, shortcut_;
    bool enabled_ = true, visible_ = true, checked_ = false;
    std::vector<MenuItem*> children_;
    MenuView* view_ = nullptr;
};

}  // namespace forms
