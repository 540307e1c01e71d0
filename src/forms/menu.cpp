/*
 * Keeps a menu item's texts and state, and refreshes its view, when one is set, after a change.
 */
#include "forms/menu.h"

namespace forms {

MenuItem::MenuItem(std::string name, std::string caption, std::string shortcut)
    : name_(std::move(name)), caption_(std::move(caption)), shortcut_(std::move(shortcut))
{
}

void MenuItem::Changed()
{
    if (view_) view_->Refresh(*this);
}

void MenuItem::SetCaption(std::string c)
{
    caption_ = std::move(c);
    Changed();
}

void MenuItem::SetEnabled(bool e)
{
    if (enabled_ == e) return;
    enabled_ = e;
    Changed();
}

void MenuItem::SetVisible(bool v)
{
    if (visible_ == v) return;
    visible_ = v;
    Changed();
}

void MenuItem::SetChecked(bool c)
{
    checked_ = c;
    Changed();
}

void MenuItem::Choose()
{
    // visible_ is not tested, so a hidden item can still be chosen; a disabled one ignores it.
    if (enabled_ && Click) Click();
}

}  // namespace forms
