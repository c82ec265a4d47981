#pragma once
// An exchange's network wait on a worker thread: the worker performs only the
// transfer, and the exchange goes on from the UI thread's event loop once it
// is over, through the handler queue, so that nothing resumes after the
// program has closed it. The UI thread never waits and never spins a loop
// meanwhile. Past a second, the cursor shows that the program is busy.

#include <QObject>
#include <QTimer>
#include <coroutine>
#include <functional>
#include <thread>

#include "core/handler_queue.h"

namespace tesmira::ui {

class OffThreadWaits {
public:
    explicit OffThreadWaits(HandlerQueue& handlers);
    ~OffThreadWaits();
    OffThreadWaits(const OffThreadWaits&) = delete;
    OffThreadWaits& operator=(const OffThreadWaits&) = delete;

    // The request object's `waitElsewhere`.
    void wait(std::function<void()> transfer, std::coroutine_handle<> exchange);
    // Returns once the transfer under way, if any, has ended (one the
    // program abandoned ends within a second).
    void finish();

private:
    HandlerQueue& handlers_;
    std::thread worker_;
    QObject context_;  // where the worker's end is delivered; gone with this
    QTimer busy_;
    bool busyCursor_ = false;

    void ended(std::coroutine_handle<> exchange);
    void restoreCursor();
};

}  // namespace tesmira::ui
