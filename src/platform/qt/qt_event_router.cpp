#include "platform/qt/qt_event_router.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <stdexcept>
#include <string>

#include "core/errors.h"
#include "core/title.h"
#include "platform/qt/qt_control_views.h"
#include "platform/qt/qt_form_host.h"
#include "platform/qt/qt_support.h"

namespace tanvo::platform {

namespace {

// Sees every key before the widgets do: key preview, default and cancel
// buttons, and menu shortcuts that a text field would otherwise keep.
class KeyFilter : public QObject {
public:
    explicit KeyFilter(EventRouter& router) : router_(router) {}

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!object->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(object);
        if (event->type() == QEvent::KeyPress) return router_.OnKeyPress(widget, *static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ShortcutOverride) return router_.OnShortcutOverride(widget, *static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    EventRouter& router_;
};

// A key event is handled once, where it is first delivered: at the focus
// widget (or the window when nothing has the focus), not again as it
// propagates to the parents.
bool FirstDelivery(const QWidget* receiver)
{
    const QWidget* focus = QApplication::focusWidget();
    return receiver == focus || (focus == nullptr && receiver->isWindow());
}

// The character handler of a control of a kind that has one of its own.
std::function<void(int16_t&)>* OwnKeyPress(forms::Control& control)
{
    switch (control.Kind()) {
    case forms::ControlKind::TextBox: return &static_cast<forms::TextBox&>(control).KeyPress;
    case forms::ControlKind::ComboBox: return &static_cast<forms::ComboBox&>(control).KeyPress;
    default: return nullptr;
    }
}

}  // namespace

EventRouter::EventRouter(forms::Platform& platform_) : platform(platform_)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) throw std::logic_error("the Qt platform needs a QApplication");
    filter_ = std::make_unique<KeyFilter>(*this);
    qApp->installEventFilter(filter_.get());
    focusConnection_ = QObject::connect(qApp, &QApplication::focusChanged, filter_.get(), [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
}

EventRouter::~EventRouter()
{
    closing = true;
    QObject::disconnect(focusConnection_);
    if (qApp) qApp->removeEventFilter(filter_.get());
    while (!hosts_.empty()) hosts_.pop_back();  // dialogs before their owner
}

bool EventRouter::Safely(const std::function<void()>& call)
{
    if (closing) return false;
    std::string report;
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        report = "Error " + std::to_string(core::ErrorNumberOf(e)) + ": " + core::DescriptionOf(e);
    } catch (...) {
        report = "Error: unexpected failure";
    }
    // No handler of the program took it: say so, and carry on.
    forms::MsgBoxRequest request;
    request.text = report;
    request.icon = forms::MsgIcon::Critical;
    request.title = kProgramTitle;
    try {
        platform.MessageBox(request);
    } catch (...) {
    }
    return false;
}

FormHost* EventRouter::FindHost(const forms::Form& form) const
{
    auto it = byForm_.find(&form);
    return it == byForm_.end() ? nullptr : it->second;
}

FormHost& EventRouter::HostFor(forms::Form& form)
{
    if (FormHost* host = FindHost(form)) return *host;
    const bool isMain = &form == mainForm;
    QWidget* owner = nullptr;
    // Without a task-bar entry of its own a dialog belongs to the main window.
    if (!isMain && mainForm && !form.ShowInTaskbar()) owner = HostFor(*mainForm).window;
    hosts_.push_back(std::make_unique<FormHost>(*this, form, isMain, owner));
    FormHost* host = hosts_.back().get();
    byForm_[&form] = host;
    byWindow_[host->window] = host;
    return *host;
}

FormHost* EventRouter::HostOfWindow(const QWidget* window) const
{
    auto it = byWindow_.find(window);
    return it == byWindow_.end() ? nullptr : it->second;
}

QWidget* EventRouter::MainWindow() const
{
    FormHost* host = mainForm ? FindHost(*mainForm) : nullptr;
    return host ? host->window : nullptr;
}

QWidget* EventRouter::DialogParent() const
{
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    QWidget* active = QApplication::activeWindow();
    // A menu can still count as active while its command runs, gone from the
    // screen: the dialog belongs to the menu's window.
    if (active && (active->windowType() == Qt::Popup || !active->isVisible()))
        active = active->parentWidget() ? active->parentWidget()->window() : nullptr;
    if (active && active->isVisible()) return active;
    QWidget* main = MainWindow();
    return main && main->isVisible() ? main : nullptr;
}

void EventRouter::PressButton(forms::CommandButton& button)
{
    if (closing || validating || !button.Enabled() || !button.Visible()) return;
    forms::Form& form = button.Owner();
    FormHost* host = FindHost(form);
    forms::Control* active = form.ActiveControl();
    if (active && active != &button && forms::ChecksLeaving(*active, &button) &&
        !RunValidation(host, *static_cast<forms::TextBox*>(active)))
        return;
    ControlViewBase* view = host ? host->ViewOf(button) : nullptr;
    form.SetActiveControl(&button);
    Safely([&] { button.Press(); });
    // Enter on a field presses the default button without moving the focus.
    if (form.ActiveControl() == &button && active && view && !view->widget->hasFocus()) form.SetActiveControl(active);
}

void EventRouter::OnFocusChanged(QWidget* now)
{
    if (closing || validating || !now) return;
    FormHost* host = HostOfWindow(now->window());
    if (!host) return;
    ControlViewBase* to = host->ViewOfWidget(now);
    if (!to) return;
    forms::Form& form = host->form;
    forms::Control* active = form.ActiveControl();
    if (&to->control == active) return;
    // A button validates when it is pressed.
    if (to->control.Kind() == forms::ControlKind::CommandButton) return;
    auto* box = active && forms::ChecksLeaving(*active, &to->control) ? static_cast<forms::TextBox*>(active) : nullptr;
    if (!box || !box->Validate) {
        form.SetActiveControl(&to->control);
        return;
    }
    // Validate once the focus has settled: the handler may show a message.
    QTimer::singleShot(0, host->window, [this, host, box] { ValidateLeaving(*host, *box); });
}

void EventRouter::ValidateLeaving(FormHost& host, forms::TextBox& box)
{
    if (closing || validating) return;
    forms::Form& form = host.form;
    if (form.ActiveControl() != &box) return;
    ControlViewBase* now = host.ViewOfWidget(QApplication::focusWidget());
    if (!now || &now->control == &box || now->control.Kind() == forms::ControlKind::CommandButton) return;
    // Disabled or hidden since the focus left it: nothing the user can put right.
    if (!forms::ChecksLeaving(box, &now->control)) {
        form.SetActiveControl(&now->control);
        return;
    }
    if (!RunValidation(&host, box)) return;
    ControlViewBase* target = host.ViewOfWidget(QApplication::focusWidget());
    form.SetActiveControl(target ? &target->control : &now->control);
}

bool EventRouter::RunValidation(FormHost* host, forms::TextBox& box)
{
    bool accepted = false;
    validating = true;
    const bool clean = Safely([&] { accepted = box.RunValidate(); });
    validating = false;
    if (clean && accepted) return true;
    if (host) host->FocusControl(box);
    return false;
}

bool EventRouter::OnKeyPress(QWidget* receiver, QKeyEvent& event)
{
    if (&event == handledKey && handledKeyAt && handledKeyAt != receiver && receiver->isAncestorOf(handledKeyAt)) return false;
    if (closing || !FirstDelivery(receiver)) return false;
    handledKey = &event;
    handledKeyAt = receiver;
    // X11 and Wayland carry Num Lock as Mod2 in a real key event's state.
    if (event.nativeScanCode() != 0 && NativeKeysOfX11()) numLock = (event.nativeModifiers() & 0x10) != 0;
    FormHost* host = HostOfWindow(receiver->window());
    if (!host) return false;
    const bool handled = HandleKey(*host, event, host->ViewOfWidget(receiver));
    // A handler that ran a modal dialog has seen the keys that closed it
    // meanwhile: this is still the event that travels on to the parents.
    handledKey = &event;
    handledKeyAt = receiver;
    return handled;
}

bool EventRouter::OnShortcutOverride(QWidget* receiver, QKeyEvent& event)
{
    // Every key press comes after its shortcut override, so the press last
    // handled has travelled on: the next, which Qt may make at the same
    // address, is a new one.
    handledKey = nullptr;
    if (closing || !FirstDelivery(receiver)) return false;
    FormHost* host = HostOfWindow(receiver->window());
    if (!host || !host->HasShortcut(QKeySequence(event.keyCombination()))) return false;
    // Menu shortcuts win over a text field's own (Ctrl+C, Ctrl+A).
    event.ignore();
    return true;
}

bool EventRouter::HandleKey(FormHost& host, QKeyEvent& event, ControlViewBase* focusView)
{
    forms::Form& form = host.form;
    int16_t code = VirtualKeyCode(event);
    const int16_t shift = ShiftMask(event.modifiers());
    // Tab moves the focus; the program's handlers never see it.
    if (code == 9) return false;
    const bool formFirst = form.KeyPreview() || focusView == nullptr;
    if (formFirst && form.KeyDown && code != 0) {
        Safely([&] { form.KeyDown(code, shift); });
        if (code == 0) return true;
    }
    if ((code == 13 || code == 27) && (shift & 6) == 0) {
        forms::CommandButton* button = nullptr;
        if (code == 13 && focusView && focusView->control.Kind() == forms::ControlKind::CommandButton)
            button = static_cast<forms::CommandButton*>(&focusView->control);
        else
            button = host.FindButton(code == 13);
        if (button) {
            PressButton(*button);
            return true;
        }
    }

    const QString text = event.text();
    if (text.size() != 1) return false;
    const char16_t ch = text[0].unicode();
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Characters only: no Alt chords, Ctrl only for the control characters.
    if (ch == 9 || ch == 127 || ch > 32767 || mods.testFlag(Qt::AltModifier) || (mods.testFlag(Qt::ControlModifier) && ch >= 32))
        return false;
    int16_t ascii = static_cast<int16_t>(ch);
    const int16_t typed = ascii;
    if (formFirst && form.KeyPress) {
        Safely([&] { form.KeyPress(ascii); });
        if (ascii == 0) return true;
    }
    if (auto* own = focusView ? OwnKeyPress(focusView->control) : nullptr; own && *own) {
        Safely([&] { (*own)(ascii); });
        if (ascii == 0) return true;
    }
    if (ascii != typed && focusView) {
        // A handler changed the character: type that one instead.
        const QString replaced(QChar(static_cast<char16_t>(ascii)));
        if (auto* line = qobject_cast<QLineEdit*>(focusView->widget)) {
            if (!line->isReadOnly()) line->insert(replaced);
            return true;
        }
        if (auto* edit = qobject_cast<QPlainTextEdit*>(focusView->widget)) {
            if (!edit->isReadOnly()) edit->insertPlainText(replaced);
            return true;
        }
    }
    return false;
}

}  // namespace tanvo::platform
