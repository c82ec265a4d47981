/*
 * Implements the window's small controls. Status bar parts and the clipboard convert text between
 * GBK and Qt strings, timers send their ticks through the handler queue, and the scheduler runs
 * calls on the event loop with scaled pauses.
 */
#include "ui/small_controls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cmath>

#include "ui/gbk_qt.h"

namespace tesmira::ui {

void StatusBarControl::setText(int part, std::string_view text) {
    // Any part other than 0 or 1 is ignored.
    if (part == 0 || part == 1)
        parts_[part]->setText(fromGbk(text));
}

std::string StatusBarControl::text(int part) const {
    return part == 0 || part == 1 ? toGbk(parts_[part]->text()) : std::string();
}

TimerControl::TimerControl(HandlerQueue& handlers, HandlerQueue::Handler onTick)
    : handlers_(handlers), onTick_(std::move(onTick)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { tickNow(); });
}

void TimerControl::tickNow() {
    if (waitingTick_ == settings_)
        return;  // one tick of this setting waits already
    // The setting is captured so that the queue's check can tell whether the timer was stopped or
    // reset before this tick's turn. For example, a tick queued at setting 3 is dropped if
    // `setInterval` meanwhile raised it to 4.
    const unsigned setting = settings_;
    waitingTick_ = setting;
    const bool ranNow = handlers_.run(onTick_, [this, setting] {
        if (waitingTick_ == setting)
            waitingTick_.reset();
        return setting == settings_;
    });
    if (ranNow && waitingTick_ == setting)
        waitingTick_.reset();
}

void TimerControl::setInterval(int milliseconds) {
    if (milliseconds == interval())
        return;
    // Bumping the setting makes any tick still waiting under the old setting get dropped.
    ++settings_;
    if (milliseconds <= 0)
        timer_.stop();
    else
        timer_.start(milliseconds);
}

int TimerControl::interval() const {
    return timer_.isActive() ? timer_.interval() : 0;
}

void ClipboardControl::setText(std::string_view text) {
    QGuiApplication::clipboard()->setText(fromGbk(text));
}

void SchedulerControl::post(std::function<void()> call) {
    QMetaObject::invokeMethod(&context_, std::move(call), Qt::QueuedConnection);
}

void SchedulerControl::callAfter(int milliseconds, std::function<void()> call) {
    // The pause is scaled and rounded, so 1000 ms at scale 0.01 waits 10 ms.
    QTimer::singleShot(static_cast<int>(std::lround(milliseconds * scale_)), &context_,
                       std::move(call));
}

}  // namespace tesmira::ui
