/*
 * Keeps a window's state and sends caption and geometry changes to the view, if one is set, while
 * showing and hiding go through the platform.
 */
#include "forms/form.h"

#include "forms/platform.h"

namespace forms {

Form::Form(Platform& platform, std::string name, std::string caption)
    : platform_(platform), name_(std::move(name)), caption_(std::move(caption))
{
}

void Form::Changed()
{
    if (view_) view_->Refresh(*this);
}

void Form::SetCaption(std::string c)
{
    caption_ = std::move(c);
    Changed();
}

void Form::Move(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed();
}

void Form::Show(bool modal)
{
    if (visible_ && modal_ == modal) return;
    bool wasVisible = visible_;
    visible_ = true;
    modal_ = modal;
    // Activate runs before the platform shows the form, and not again when a visible form only
    // changes between modal and modeless.
    if (!wasVisible && Activate) Activate();
    platform_.ShowForm(*this, modal);
    // The modal ShowForm has returned because the form was hidden; without this reset Modal()
    // would stay true.
    if (modal) modal_ = false;
}

void Form::Hide()
{
    if (!visible_) return;
    visible_ = false;
    platform_.HideForm(*this);
}

void Form::ZOrder()
{
    if (view_) view_->Raise(*this);
}

void Form::UserClose()
{
    if (Unload) Unload();
    Hide();
}

Control* Form::Find(const std::string& name) const
{
    for (Control* c : Controls())
        if (c->Name() == name) return c;
    return nullptr;
}

}  // namespace forms
