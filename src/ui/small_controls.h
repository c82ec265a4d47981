#pragma once
// The main window's small controls as the handlers see them: the status
// bar's two parts, the window timers, the clipboard, and the pause that keeps
// the window alive while the program waits.

#include <QLabel>
#include <QTimer>
#include <functional>
#include <optional>

#include "core/controls.h"
#include "core/handler_queue.h"

namespace tesmira::ui {

class StatusBarControl final : public StatusBar {
public:
    StatusBarControl(QLabel& fixedPart, QLabel& statusPart) : parts_{&fixedPart, &statusPart} {}
    void setText(int part, std::string_view text) override;
    std::string text(int part) const override;

private:
    QLabel* parts_[2];
};

// A tick is a handler like any other: it takes its turn in the queue. Like
// a window's timer, it has at most one tick waiting; a timer stopped or set
// anew meanwhile drops that tick, and the first tick of its new setting waits
// in its place.
class TimerControl final : public Timer {
public:
    TimerControl(HandlerQueue& handlers, HandlerQueue::Handler onTick);
    void setInterval(int milliseconds) override;
    int interval() const override;
    // One tick, as the timer gives it when it falls due.
    void tickNow();

private:
    HandlerQueue& handlers_;
    HandlerQueue::Handler onTick_;
    QTimer timer_;
    unsigned settings_ = 0;  // how often the timer was stopped or set anew
    // The setting of the tick that waits for its turn, if one does.
    std::optional<unsigned> waitingTick_;
};

class ClipboardControl final : public Clipboard {
public:
    void setText(std::string_view text) override;
};

// The window's event loop as the handler queue sees it. `scale` shortens
// every pause (1 for real seconds); tests and benchmarks against the
// simulated marketplace need not wait a second per order. What is pending
// goes with the control.
class SchedulerControl final : public Scheduler {
public:
    explicit SchedulerControl(double scale = 1) : scale_(scale) {}
    void post(std::function<void()> call) override;
    void callAfter(int milliseconds, std::function<void()> call) override;

private:
    double scale_;
    QObject context_;
};

}  // namespace tesmira::ui
