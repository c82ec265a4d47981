#pragma once
// The window manager's close (Alt+F4, the taskbar's close) always ends the
// program, as the close button does. Qt drops a close that the window
// manager sends to a window blocked by a modal one (the settings window, the
// popup, the bad-rating question are all modal to the main window), so such
// a close, and every one after it while the modal stays open, would be lost.
// On X11 the window manager's request is read here, before Qt drops it.

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <functional>

namespace tesmira::ui {

class WindowManagerClose final : public QAbstractNativeEventFilter {
public:
    // Calls `close` when the window manager asks `window` to close. Does
    // nothing on a display that is not X11 (there Qt's close event serves).
    WindowManagerClose(QWidget& window, std::function<void()> close);
    ~WindowManagerClose() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
    std::function<void()> close_;
    unsigned protocols_ = 0, deleteWindow_ = 0;  // the X atoms, 0 when not on X11
};

}  // namespace tesmira::ui
