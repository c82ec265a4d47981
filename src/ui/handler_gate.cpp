#include "ui/handler_gate.h"

#include <QTimer>

namespace tesmira::ui {

HandlerGate& handlerGate() {
    static HandlerGate gate;
    return gate;
}

bool HandlerGate::run(QObject* context, std::function<void()> handler) {
    if (runsAtOnce()) {
        handler();
        return true;
    }
    waiting_.push_back({context, std::move(handler)});
    if (closed_ == 0)
        postDrain();
    return false;
}

void HandlerGate::closeWhile(const std::function<void()>& wait) {
    ++closed_;
    wait();
    --closed_;
    // The waiting handlers run once the thread is back in an event loop: the
    // handler that made the exchange goes on first, as it did when the
    // exchange held the thread.
    if (closed_ == 0 && !waiting_.empty())
        postDrain();
}

void HandlerGate::postDrain() {
    if (drainPosted_)
        return;
    drainPosted_ = true;
    QTimer::singleShot(0, [] { handlerGate().drain(); });
}

void HandlerGate::drain() {
    drainPosted_ = false;
    // A handler may make an exchange of its own: the rest wait for it again.
    while (closed_ == 0 && !waiting_.empty()) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        // Should the handler open a loop of its own (a modal window, a
        // pause), the rest run in that loop, as they would have.
        if (!waiting_.empty())
            postDrain();
        if (next.context)
            next.handler();
    }
}

}  // namespace tesmira::ui
