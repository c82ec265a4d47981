#pragma once
// The main window's small controls as the handlers see them: the status
// bar's two parts, the window timers, the clipboard, and the pause that keeps
// the window alive while the program waits.

#include <QLabel>
#include <QTimer>
#include <functional>

#include "app/controls.h"

namespace tesmira::ui {

class StatusBarControl final : public StatusBar {
public:
    StatusBarControl(QLabel& fixedPart, QLabel& statusPart) : parts_{&fixedPart, &statusPart} {}
    void setText(int part, std::string_view text) override;

private:
    QLabel* parts_[2];
};

// A tick is a handler like any other: it waits for an exchange under way.
// Like a window's timer, it has at most one tick waiting, and a timer stopped
// or set anew meanwhile drops it.
class TimerControl final : public Timer {
public:
    explicit TimerControl(std::function<void()> onTick);
    void setInterval(int milliseconds) override;
    int interval() const override;
    // One tick, as the timer gives it when it falls due.
    void tickNow();

private:
    QTimer timer_;
    std::function<void()> onTick_;
    bool tickWaiting_ = false;
    unsigned settings_ = 0;  // how often the timer was stopped or set anew
};

class ClipboardControl final : public Clipboard {
public:
    void setText(std::string_view text) override;
};

// Waits while the window goes on handling its events. `scale` shortens every
// pause (1 for real seconds); tests and benchmarks against the simulated
// marketplace need not wait a second per order.
class EventPauseControl final : public EventPause {
public:
    explicit EventPauseControl(double scale = 1) : scale_(scale) {}
    void pause(int milliseconds) override;
    void handlePendingEvents() override;

private:
    double scale_;
};

}  // namespace tesmira::ui
