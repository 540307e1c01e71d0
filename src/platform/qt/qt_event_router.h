#pragma once
// Routes the user's events into the program: every call goes through the
// error guard; focus changes run validation; keys go to the form's key
// handlers, its default and cancel buttons and its menu shortcuts. It also
// keeps the windows of the forms, one FormHost per form.
#include <QMetaObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "forms/form.h"
#include "forms/platform.h"
#include "platform/qt/qt_control_views.h"

class QKeyEvent;
class QObject;
class QWidget;

namespace tanvo::platform {

class FormHost;

class EventRouter : public UserEvents {
public:
    explicit EventRouter(forms::Platform& platform);
    ~EventRouter();
    EventRouter(const EventRouter&) = delete;
    EventRouter& operator=(const EventRouter&) = delete;

    bool Safely(const std::function<void()>& call) override;
    void PressButton(forms::CommandButton& button) override;
    bool Closing() const override { return closing; }
    QWidget* MainWindow() const override;

    FormHost& HostFor(forms::Form& form);
    FormHost* FindHost(const forms::Form& form) const;
    FormHost* HostOfWindow(const QWidget* window) const;
    // Where a message box or dialog belongs: the active window of ours.
    QWidget* DialogParent() const;

    void OnFocusChanged(QWidget* now);
    bool OnKeyPress(QWidget* receiver, QKeyEvent& event);
    bool OnShortcutOverride(QWidget* receiver, QKeyEvent& event);

    forms::Platform& platform;
    forms::Form* mainForm = nullptr;
    bool closing = false;
    bool validating = false;
    std::optional<bool> numLock;
    // The key press last handled and where, until the next key begins: a
    // handler that ran a modal dialog can leave the focus elsewhere, and the
    // same event then travels on to the window, which must not handle it again.
    const QKeyEvent* handledKey = nullptr;
    QPointer<QWidget> handledKeyAt;

private:
    // A key in a window: key preview and the key handlers, Enter and Escape
    // on the default and cancel buttons, and the character typed.
    bool HandleKey(FormHost& host, QKeyEvent& event, ControlViewBase* focusView);
    void ValidateLeaving(FormHost& host, forms::TextBox& box);
    std::vector<std::unique_ptr<FormHost>> hosts_;
    std::map<const forms::Form*, FormHost*> byForm_;
    std::map<const QWidget*, FormHost*> byWindow_;
    std::unique_ptr<QObject> filter_;
    QMetaObject::Connection focusConnection_;
};

}  // namespace tanvo::platform
