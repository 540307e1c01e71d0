#pragma once
// The window of a form: created on the form's first show, it holds the views
// of the form's controls and its menus, applies the form's geometry and
// border, and runs the modal loop of a form shown modal.
#include <QKeySequence>
#include <QPointer>
#include <climits>
#include <map>
#include <memory>
#include <vector>

#include "forms/form.h"
#include "forms/platform.h"

class QAction;
class QEventLoop;
class QMenu;
class QShortcut;
class QWidget;

namespace tanvo::platform {

class ControlViewBase;
class UserEvents;

class MenuItemView : public forms::MenuView {
public:
    MenuItemView(UserEvents& events, forms::MenuItem& item, MenuItemView* parent);
    void Refresh(forms::MenuItem& item) override;
    // A shortcut acts only while every menu above the item is enabled.
    bool ReachableByShortcut() const;

    UserEvents& events;
    forms::MenuItem& item;
    MenuItemView* const parent;
    QAction* action = nullptr;
    QMenu* menu = nullptr;
    QShortcut* shortcut = nullptr;
    QKeySequence keys;
};

class FormHost : public forms::FormView {
public:
    FormHost(UserEvents& events, forms::Form& form, bool isMain, QWidget* owner);
    ~FormHost() override;

    void Refresh(forms::Form&) override;
    void Raise(forms::Form&) override;
    void Show(bool modal);
    void Hide();
    // The window was closed by the user.
    void UserClose();

    ControlViewBase* ViewOf(const forms::Control& control) const;
    // The view of a widget of this window, or of the control it belongs to.
    ControlViewBase* ViewOfWidget(const QWidget* widget) const;
    QAction* ActionOf(const forms::MenuItem& item) const;
    void FocusControl(forms::Control& control);
    bool HasShortcut(const QKeySequence& keys) const;
    // The default (or cancel) button that Enter (or Escape) would press:
    // enabled and shown; null when there is none.
    forms::CommandButton* FindButton(bool isDefault) const;

    UserEvents& events;
    forms::Form& form;
    const bool isMain;
    QWidget* window = nullptr;
    QWidget* client = nullptr;

private:
    ControlViewBase& EnsureView(forms::Control& control);
    void BuildMenus();
    void AddMenuItem(QWidget* container, MenuItemView* parent, forms::MenuItem& item);
    void ApplyFlags();
    void ApplyGeometry(bool firstShow);

    std::vector<std::unique_ptr<ControlViewBase>> views_;
    std::map<const forms::Control*, ControlViewBase*> byControl_;
    std::map<const QWidget*, ControlViewBase*> byWidget_;
    std::vector<std::unique_ptr<MenuItemView>> menus_;
    std::vector<QEventLoop*> loops_;
    QPointer<QWidget> ownWindow_;
    bool shownOnce_ = false;
    int appliedLeft_ = INT_MIN, appliedTop_ = INT_MIN, appliedWidth_ = INT_MIN, appliedHeight_ = INT_MIN;
    int appliedTitleWidth_ = 0;
};

}  // namespace tanvo::platform
