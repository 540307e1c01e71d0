#pragma once
// The real windows of the forms: one FormHost per form, created on its first
// show, with one view per control and menu item. Views copy the model into
// their widgets (with the widgets' signals blocked, so nothing echoes back)
// and turn the user's actions into the model's User* calls.
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "forms/platform.h"

class QAction;
class QEventLoop;
class QKeyEvent;
class QMenu;
class QShortcut;
class QWidget;

namespace tanvo::platform {

class QtPlatform;
class FormHost;

// The program's own title, on the report of an error that no handler took.
inline constexpr const char* kTitle = "Tanvo4_6";
class ControlViewBase;

// What all windows share: the program's entry points from Qt (every call is
// guarded), focus and validation, keys, and the map of windows to forms.
class Hub {
public:
    explicit Hub(QtPlatform& platform);
    ~Hub();
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    // Runs a call into the program; an error that no handler of the program
    // caught is reported and the event ends there. False after an error.
    bool Safely(const std::function<void()>& call);

    FormHost& HostFor(forms::Form& form);
    FormHost* FindHost(const forms::Form& form) const;
    FormHost* HostOfWindow(const QWidget* window) const;
    QWidget* MainWindow() const;
    // Where a message box or dialog belongs: the active window of ours.
    QWidget* DialogParent() const;

    // A press of a command button by the user: the control that has the
    // focus is validated first, and a refused value keeps the focus there.
    void PressButton(forms::CommandButton& button);

    void OnFocusChanged(QWidget* now);
    bool OnKeyPress(QWidget* receiver, QKeyEvent& event);
    bool OnShortcutOverride(QWidget* receiver, QKeyEvent& event);

    QtPlatform& platform;
    forms::Form* mainForm = nullptr;
    bool closing = false;
    bool validating = false;
    std::optional<bool> numLock;

private:
    void ValidateLeaving(FormHost& host, forms::TextBox& box);
    std::vector<std::unique_ptr<FormHost>> hosts_;
    std::map<const forms::Form*, FormHost*> byForm_;
    std::map<const QWidget*, FormHost*> byWindow_;
    std::unique_ptr<QObject> filter_;
    QMetaObject::Connection focusConnection_;
};

class ControlViewBase : public forms::ControlView {
public:
    ControlViewBase(FormHost& host, forms::Control& control, QWidget* widget);
    ~ControlViewBase() override;
    void Refresh(forms::Control&) final;
    void Focus(forms::Control&) override;
    void RefreshNow() { Refresh(control); }

    FormHost& host;
    forms::Control& control;
    QWidget* const widget;  // null for a timer

protected:
    virtual void Sync() = 0;
    // Whether the widget takes its size from its content (an auto-sized label).
    virtual bool SizesItself() const { return false; }
    bool syncing = false;

private:
    void SyncCommon();
    std::optional<forms::Font> font_;
    std::optional<std::tuple<forms::Color, forms::Color, bool>> colours_;
};

class MenuItemView : public forms::MenuView {
public:
    MenuItemView(Hub& hub, forms::MenuItem& item, MenuItemView* parent);
    void Refresh(forms::MenuItem& item) override;
    // A shortcut acts only while every menu above the item is enabled.
    bool ReachableByShortcut() const;

    Hub& hub;
    forms::MenuItem& item;
    MenuItemView* const parent;
    QAction* action = nullptr;
    QMenu* menu = nullptr;
    QShortcut* shortcut = nullptr;
    QKeySequence keys;
};

class FormHost : public forms::FormView {
public:
    FormHost(Hub& hub, forms::Form& form, bool isMain, QWidget* owner);
    ~FormHost() override;

    void Refresh(forms::Form&) override;
    void Show(bool modal);
    void Hide();
    // The window was closed by the user.
    void UserClose();

    ControlViewBase* ViewOf(const forms::Control& control) const;
    // The view of a widget of this window, or of the control it belongs to.
    ControlViewBase* ViewOfWidget(const QWidget* widget) const;
    QAction* ActionOf(const forms::MenuItem& item) const;
    void FocusControl(forms::Control& control);
    bool HandleKey(QKeyEvent& event, ControlViewBase* focusView);
    bool HasShortcut(const QKeySequence& keys) const;

    Hub& hub;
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
    forms::CommandButton* FindButton(bool isDefault) const;

    std::vector<std::unique_ptr<ControlViewBase>> views_;
    std::map<const forms::Control*, ControlViewBase*> byControl_;
    std::map<const QWidget*, ControlViewBase*> byWidget_;
    std::vector<std::unique_ptr<MenuItemView>> menus_;
    std::vector<QEventLoop*> loops_;
    QPointer<QWidget> ownWindow_;
    bool shownOnce_ = false;
    int appliedLeft_ = INT_MIN, appliedTop_ = INT_MIN, appliedWidth_ = INT_MIN, appliedHeight_ = INT_MIN;
};

}  // namespace tanvo::platform
