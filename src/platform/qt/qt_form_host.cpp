/*
 * Puts a form on the screen: it builds the window, the menus and the control views, then copies
 * the form's title, size and place into them. The constructor creates everything up front,
 * containers before the controls inside them, and Show, Refresh and Hide then act on the finished
 * window. What the user does goes the other way, through UserEvents::Safely into the form or the
 * menu item. A modal Show runs its own event loop and returns once Hide, or the destructor, quits
 * it. The applied_ values remember what was last given to the window, so a refresh changes only
 * what the form has changed.
 */
#include "platform/qt/qt_form_host.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <utility>

#include "platform/qt/qt_control_views.h"
#include "platform/qt/qt_support.h"

namespace tanvo::platform {

namespace {

// ---------------------------------------------------------------- windows

// The window of a form, a main window or a plain one: closing it is the
// program's to decide, as its unload handler ends it or the form hides.
template <class Window>
class FormWindow : public Window {
public:
    template <class... Args>
    explicit FormWindow(FormHost& host, Args&&... args) : Window(std::forward<Args>(args)...), host_(host)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // An accepted close event would make Qt hide the window itself, before the form has had
        // its say.
        event->ignore();
        host_.UserClose();
    }

private:
    FormHost& host_;
};

}  // namespace

// ---------------------------------------------------------------- menus

MenuItemView::MenuItemView(UserEvents& events_, forms::MenuItem& item_, MenuItemView* parent_)
    : events(events_), item(item_), parent(parent_)
{
}

void MenuItemView::Refresh(forms::MenuItem&)
{
    // The action is missing until AddMenuItem has made it, so a refresh that comes earlier does
    // nothing.
    if (events.Closing() || !action) return;
    const QString caption = Q(item.Caption());
    if (menu) menu->setTitle(caption);
    // The menu shows the keys after a tab; the window's shortcut alone takes them.
    else action->setText(keys.isEmpty() ? caption : caption + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText));
    // A childless item captioned "-" is drawn as a separator line; an item with a submenu keeps
    // its title whatever the caption.
    action->setSeparator(!menu && item.Caption() == "-");
    action->setEnabled(item.Enabled());
    action->setVisible(item.Visible());
    action->setCheckable(item.Checked());
    action->setChecked(item.Checked());
}

// Walks up the enclosing menus, because a shortcut does not pass through them as a click does: one
// disabled menu on the way blocks the keys. Visibility is not asked about, so items in hidden
// menus stay reachable.
bool MenuItemView::ReachableByShortcut() const
{
    for (const MenuItemView* p = parent; p; p = p->parent)
        if (!p->item.Enabled()) return false;
    return true;
}

// ---------------------------------------------------------------- FormHost

namespace {

bool FixedBorder(const forms::Form& form) { return form.Border() != forms::BorderStyle::Sizable; }

// CustomizeWindowHint turns off Qt's default title bar buttons, so only the hints added here
// appear. For example, a sizable form with a control box and a MinButton but no MaxButton gets
// close and minimize; without the control box it gets a bare title.
Qt::WindowFlags FlagsFor(const forms::Form& form, bool isMain)
{
    Qt::WindowFlags flags = (isMain || form.ShowInTaskbar()) ? Qt::Window : Qt::Dialog;
    if (form.Border() == forms::BorderStyle::FixedToolWindow) flags = Qt::Tool;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!form.ControlBox()) return flags;
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const bool dialogBorder = form.Border() == forms::BorderStyle::FixedDialog || form.Border() == forms::BorderStyle::FixedToolWindow;
    if (form.MinButton() && !dialogBorder) flags |= Qt::WindowMinimizeButtonHint;
    if (form.MaxButton() && !dialogBorder) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

FormHost::FormHost(UserEvents& events_, forms::Form& form_, bool isMain_, QWidget* owner)
    : events(events_), form(form_), isMain(isMain_)
{
    if (isMain) {
        auto* main = new FormWindow<QMainWindow>(*this);
        client = new QWidget(main);
        main->setCentralWidget(client);
        window = main;
    } else {
        window = new FormWindow<QWidget>(*this, owner, FlagsFor(form, false));
        client = window;
    }
    ownWindow_ = window;
    window->setObjectName(Q(form.Name()));
    window->setWindowFlags(FlagsFor(form, isMain));
    window->setWindowTitle(WindowTitle(form.Caption()));
    if (isMain) BuildMenus();
    for (forms::Control* c : form.Controls()) EnsureView(*c);
    // Later controls lie on top, as they were created.
    for (forms::Control* c : form.Controls())
        if (ControlViewBase* v = ViewOf(*c); v && v->widget) v->widget->raise();
    // The form can call back into this host from here on, so it is attached after the window,
    // menus and views exist.
    form.SetView(this);
    ApplyGeometry(false);
}

FormHost::~FormHost()
{
    // The forms may be gone already: touch only our own widgets. A dialog's
    // window goes with its owner's, which may have gone first.
    for (QEventLoop* loop : loops_) loop->quit();
    delete ownWindow_.data();
}

// Returns the control's view, making it on first use. The container's view is made first, by
// recursion, since its widget must exist to be the parent; the form's list may therefore name a
// control before its container. A container without a widget leaves the control directly on the
// client area.
ControlViewBase& FormHost::EnsureView(forms::Control& control)
{
    if (auto it = byControl_.find(&control); it != byControl_.end()) return *it->second;
    QWidget* parent = client;
    if (forms::Control* container = control.Container(); container && container != &control) {
        ControlViewBase& outer = EnsureView(*container);
        if (outer.widget) parent = outer.widget;
    }
    std::unique_ptr<ControlViewBase> view = MakeView(events, control, parent);
    ControlViewBase& v = *view;
    byControl_[&control] = &v;
    if (v.widget) {
        v.widget->setObjectName(Q(control.Name()));
        byWidget_[v.widget] = &v;
    }
    views_.push_back(std::move(view));
    control.SetView(&v);
    v.RefreshNow();
    return v;
}

void FormHost::BuildMenus()
{
    auto* bar = static_cast<QMainWindow*>(window)->menuBar();
    // Keeps the bar inside the window on desktops that would otherwise move it to a global menu
    // bar.
    bar->setNativeMenuBar(false);
    for (forms::MenuItem* top : form.MenuBar()) AddMenuItem(bar, nullptr, *top);
}

void FormHost::AddMenuItem(QWidget* container, MenuItemView* parent, forms::MenuItem& item)
{
    // The views are held by pointer, so v stays valid for the lambdas below while the recursion
    // makes menus_ grow.
    menus_.push_back(std::make_unique<MenuItemView>(events, item, parent));
    MenuItemView* v = menus_.back().get();
    if (!item.Children().empty()) {
        v->menu = new QMenu(container);
        v->menu->setObjectName(Q(item.Name()));
        v->action = v->menu->menuAction();
        if (auto* bar = qobject_cast<QMenuBar*>(container)) bar->addMenu(v->menu);
        else static_cast<QMenu*>(container)->addMenu(v->menu);
        for (forms::MenuItem* child : item.Children()) AddMenuItem(v->menu, v, *child);
    } else {
        // A title without children (Settings) is itself a command in the bar.
        v->action = new QAction(container);
        container->addAction(v->action);
        QObject::connect(v->action, &QAction::triggered, v->action, [this, v] {
            // Qt flips the mark of a checkable action before it reports the click. The refresh
            // afterwards puts back the state the item itself holds, also when the command failed.
            events.Safely([&] { v->item.Choose(); });
            v->Refresh(v->item);
        });
    }
    v->action->setObjectName(Q(item.Name()));
    if (!item.Shortcut().empty()) {
        v->keys = QKeySequence::fromString(Q(item.Shortcut()), QKeySequence::PortableText);
        // The window's own shortcut acts, so that a hidden item's works. The
        // action holds no keys: a second owner of them, reachable through the
        // menu bar once Escape has left the focus there, would make both
        // ambiguous and neither act.
        v->shortcut = new QShortcut(v->keys, window);
        v->shortcut->setContext(Qt::WindowShortcut);
        // Holding the keys down runs the command once, not over and over.
        v->shortcut->setAutoRepeat(false);
        QObject::connect(v->shortcut, &QShortcut::activated, v->shortcut, [this, v] {
            if (!v->ReachableByShortcut()) return;
            events.Safely([&] { v->item.Choose(); });
            v->Refresh(v->item);
        });
    }
    item.SetView(v);
    v->Refresh(item);
}

QAction* FormHost::ActionOf(const forms::MenuItem& item) const
{
    for (const auto& m : menus_)
        if (&m->item == &item) return m->action;
    return nullptr;
}

// Lets the event router take these keys from a text field. It answers for disabled items too, so
// their keys do not fall through to the field.
bool FormHost::HasShortcut(const QKeySequence& keys) const
{
    for (const auto& m : menus_)
        if (m->shortcut && m->keys == keys) return true;
    return false;
}

void FormHost::Refresh(forms::Form&)
{
    if (events.Closing()) return;
    const QString title = WindowTitle(form.Caption());
    if (window->windowTitle() != title) window->setWindowTitle(title);
    ApplyGeometry(false);
}

// Called only while the window is hidden, as setWindowFlags hides a visible one. TitleBarWidth
// counts the buttons from these flags, so they must be set before the geometry.
void FormHost::ApplyFlags()
{
    const Qt::WindowFlags flags = FlagsFor(form, isMain);
    if (window->windowFlags() != flags) window->setWindowFlags(flags);
}

namespace {

// The width a window's title bar needs to show the title whole: the title
// in the bold face window managers draw it in, its buttons and a margin.
int TitleBarWidth(const QWidget& window, const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const Qt::WindowFlags flags = window.windowFlags();
    int buttons = 0;
    for (Qt::WindowType hint : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        if (flags & hint) ++buttons;
    // A title 200 pixels wide with only a close button needs 200 + 32 + 32 = 264 pixels.
    return QFontMetrics(font).horizontalAdvance(title) + 32 * buttons + 32;
}

}  // namespace

void FormHost::ApplyGeometry(bool firstShow)
{
    // A form's size is its window's, laid out at 15 twips to the pixel; the
    // window manager's frame comes on top. A fixed window widens (its place
    // kept) where its title would be cut: it cannot be widened by the user.
    const QString title = window->windowTitle();
    const int titleWidth = FixedBorder(form) && !isMain ? TitleBarWidth(*window, title) : 0;
    // Compared with the values last applied, not with the window's present size, so that a mere
    // caption change does not undo the user's own resizing.
    if (form.Width() != appliedWidth_ || form.Height() != appliedHeight_ || titleWidth != appliedTitleWidth_) {
        appliedTitleWidth_ = titleWidth;
        // A fixed form 3000 twips wide makes 200 pixels; if its title needs 264, the window gets
        // 264. The lower limit of 1 keeps a zero size from reaching Qt.
        const int w = std::max({1, Px(form.Width()), titleWidth}), h = std::max(1, Px(form.Height()));
        if (FixedBorder(form)) {
            window->setFixedSize(w, h);
        } else {
            // setFixedSize sets both limits, so they are lifted here in case the border was fixed
            // before; resize would otherwise be held to the old size.
            window->setMinimumSize(0, 0);
            window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            window->resize(w, h);
        }
        appliedWidth_ = form.Width();
        appliedHeight_ = form.Height();
    }
    // A place set before the first show is only recorded here; the first show then moves the
    // window there, or centres it.
    const bool moved = form.Left() != appliedLeft_ || form.Top() != appliedTop_;
    appliedLeft_ = form.Left();
    appliedTop_ = form.Top();
    if (firstShow && form.Start() != forms::StartPosition::Manual) {
        QWidget* owner = nullptr;
        if (form.Start() == forms::StartPosition::CenterOwner) {
            if (QWidget* main = events.MainWindow(); main && main != window && main->isVisible()) owner = main;
        }
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
        const QRect around = owner ? owner->frameGeometry() : area;
        const QSize size = window->size();
        QPoint topLeft = around.center() - QPoint(size.width() / 2, size.height() / 2);
        // Keeps the window on the screen: in an area from 0 to 1365, a window 400 wide gets a left
        // edge between 0 and 965. The inner max keeps the bounds in order for clamp when the
        // window is larger than the area, which pins it to the left or top edge.
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
        window->move(topLeft);
    } else if (firstShow || (moved && shownOnce_)) {
        window->move(Px(form.Left()), Px(form.Top()));
    }
}

void FormHost::Show(bool modal)
{
    const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    // Qt applies a new modality only when a window is shown again, so a visible one is hidden
    // first.
    if (window->isVisible() && window->windowModality() != modality) window->hide();
    if (!window->isVisible()) {
        ApplyFlags();
        window->setWindowModality(modality);
    }
    Refresh(form);
    if (!shownOnce_) ApplyGeometry(true);
    window->show();
    shownOnce_ = true;
    window->raise();
    window->activateWindow();
    if (forms::Control* active = form.ActiveControl()) FocusControl(*active);
    if (!modal) return;
    // Hide quits only the loops already listed, so a loop started for a form that is already
    // hidden would have nothing to end it.
    if (!form.Visible()) {
        // Hidden again while it was coming up.
        window->hide();
        return;
    }
    QEventLoop loop;
    loops_.push_back(&loop);
    loop.exec(QEventLoop::DialogExec);
    // The loop lives on this stack frame, so its pointer must leave the list before the function
    // returns.
    loops_.erase(std::remove(loops_.begin(), loops_.end(), &loop), loops_.end());
}

void FormHost::Raise(forms::Form&)
{
    if (window) window->raise();
}

void FormHost::Hide()
{
    // Asked before hiding, because a hidden window is no longer the active one.
    const bool hadKeys = window->isActiveWindow();
    window->hide();
    for (QEventLoop* loop : loops_) loop->quit();
    if (hadKeys && !isMain) GiveActivationBack(window->parentWidget() ? window->parentWidget()->window() : events.MainWindow());
}

void FormHost::UserClose()
{
    events.Safely([&] { form.UserClose(); });
}

ControlViewBase* FormHost::ViewOf(const forms::Control& control) const
{
    auto it = byControl_.find(&control);
    return it == byControl_.end() ? nullptr : it->second;
}

// Climbs from the widget to the nearest one that belongs to a view, since the focus may sit on an
// inner part of a control. Null gives null, as does a widget outside every control.
ControlViewBase* FormHost::ViewOfWidget(const QWidget* widget) const
{
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (auto it = byWidget_.find(w); it != byWidget_.end()) return it->second;
    return nullptr;
}

// Moving the focus brings the router's OnFocusChanged into play, which does nothing when the
// control is already the form's active one.
void FormHost::FocusControl(forms::Control& control)
{
    if (ControlViewBase* v = ViewOf(control); v && v->widget) v->widget->setFocus(Qt::OtherFocusReason);
}

// Finds the button for Enter (true) or Escape (false): the first in the form's order that can be
// pressed. One that is disabled or hidden, itself or through its container, is passed over and the
// search goes on.
forms::CommandButton* FormHost::FindButton(bool isDefault) const
{
    for (forms::Control* c : form.Controls()) {
        if (c->Kind() != forms::ControlKind::CommandButton) continue;
        auto* b = static_cast<forms::CommandButton*>(c);
        if (!(isDefault ? b->IsDefault() : b->IsCancel())) continue;
        ControlViewBase* v = ViewOf(*b);
        if (b->Enabled() && b->Visible() && v && v->widget->isVisibleTo(window) && v->widget->isEnabled()) return b;
    }
    return nullptr;
}

}  // namespace tanvo::platform
