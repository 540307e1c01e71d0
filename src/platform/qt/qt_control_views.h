#pragma once
// The views of a form's controls: one per control, each with its widget.
// A view copies the model into its widget (with the widget's signals
// blocked, so nothing echoes back) and turns the user's actions into the
// model's User* calls.
#include <QFont>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

#include "forms/platform.h"

class QWidget;

namespace tanvo::platform {

// Where the views and the windows hand on what the user did: the event
// router is it.
class UserEvents {
public:
    // Runs a call into the program; an error that no handler of the program
    // caught is reported and the event ends there. False after an error.
    virtual bool Safely(const std::function<void()>& call) = 0;
    // A press of a command button by the user: the control that has the
    // focus is validated first, and a refused value keeps the focus there.
    virtual void PressButton(forms::CommandButton& button) = 0;
    // The windows are being taken down: views and windows touch nothing.
    virtual bool Closing() const = 0;
    // The main window (null before its first show).
    virtual QWidget* MainWindow() const = 0;

protected:
    ~UserEvents() = default;
};

class ControlViewBase : public forms::ControlView {
public:
    ControlViewBase(UserEvents& events, forms::Control& control, QWidget* widget);
    ~ControlViewBase() override;
    void Refresh(forms::Control&) final;
    void Focus(forms::Control&) override;
    void Raise(forms::Control&) override;
    void RefreshNow() { Refresh(control); }

    UserEvents& events;
    forms::Control& control;
    QWidget* const widget;  // null for a timer

protected:
    virtual void Sync() = 0;
    // Makes the widget's text fit it, once it is synced (see FitFont).
    virtual void FitText() {}
    // The font the control's model gives its widget.
    QFont OwnFont() const;
    // Whether the widget takes its size from its content (an auto-sized label).
    virtual bool SizesItself() const { return false; }
    bool syncing = false;

private:
    void SyncCommon();
    std::optional<forms::Font> font_;
    std::optional<std::tuple<forms::Color, forms::Color, bool>> colours_;
};

// The view of a control of the kind it is, its widget a child of parent.
std::unique_ptr<ControlViewBase> MakeView(UserEvents& events, forms::Control& control, QWidget* parent);

}  // namespace tanvo::platform
