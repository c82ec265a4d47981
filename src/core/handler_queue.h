#pragma once
// Every handler of the program runs through one HandlerQueue, one at a time,
// in the order its event came: a click, a menu command, a timer tick, a
// settings button, a notification of the pane. A handler holds the turn until
// it ends or waits in one of the places where the program lets other events in
// (a pause between requests, a window it opened); the next handler then runs
// to its end or its own wait, and the waiting one takes its place in line
// again when its wait is over. While a handler waits for the marketplace it
// keeps the turn: what comes meanwhile waits, so one request object carries
// one exchange at a time.
//
// No handler ever runs inside another: each is a coroutine of its own, started
// and resumed from the event loop. Closing the queue (the program ends) drops
// whatever waits, resumes nothing more and destroys the chains' frames.

#include <coroutine>
#include <deque>
#include <functional>
#include <set>

#include "core/task.h"

namespace tesmira {

// The event loop the handlers run from.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Calls `call` from the event loop, after the events queued there now.
    virtual void post(std::function<void()> call) = 0;
    // Calls `call` from the event loop once `milliseconds` have passed.
    virtual void callAfter(int milliseconds, std::function<void()> call) = 0;
};

class HandlerQueue {
public:
    using Handler = std::function<Task<void>()>;

    explicit HandlerQueue(Scheduler& loop) : loop_(loop) {}
    ~HandlerQueue();
    HandlerQueue(const HandlerQueue&) = delete;
    HandlerQueue& operator=(const HandlerQueue&) = delete;

    // Starts `handler` now when no other holds the turn and none waits, else
    // after those that came before it; true when it started now. `wanted` is
    // asked when its turn comes: false drops it (its window is gone, its
    // timer was set anew).
    bool run(Handler handler, std::function<bool()> wanted = {});

    // Whether a handler given now would start at once.
    bool idle() const { return !turnHeld_ && waiting_.empty() && !closed_; }
    bool closed() const { return closed_; }
    // How many chains have begun and not ended (waiting ones included).
    std::size_t chains() const { return roots_.size(); }

    // The program ends: nothing queued runs, no chain resumes, and the frames
    // of the chains are destroyed once none of them is on the stack.
    void close();

    // Called each time a handler has had its turn: it ended, or it waits.
    // What the seller reads is computed there from what the handler changed.
    void whenSettled(std::function<void()> settled) { settled_ = std::move(settled); }
    // A handler is about to wait for the marketplace, keeping the turn: what
    // the seller reads catches up first, as it would with any other wait,
    // also where the exchange then completes at once (the logic's tests).
    void aboutToWait() {
        if (settled_ && !closed_)
            settled_();
    }

    // For a wait that keeps the turn (an exchange on another thread): resumes
    // the chain from the event loop, unless the queue was closed meanwhile.
    void continueChain(std::coroutine_handle<> chain);

    // `co_await queue.pause(ms)`: the turn passes on for `milliseconds`, and
    // the handler takes its place in line again afterwards.
    auto pause(int milliseconds) {
        struct Pause {
            HandlerQueue& queue;
            int milliseconds;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> chain) {
                HandlerQueue& q = queue;
                const int wait = milliseconds;
                q.passTheTurn();
                q.loop_.callAfter(wait, [&q, chain] { q.resumeInTurn(chain); });
            }
            void await_resume() const noexcept {}
        };
        return Pause{*this, milliseconds};
    }

    // `co_await queue.waitFor(open)`: `open` is given a function to call once
    // the wait is over (a window closed); the turn passes on meanwhile.
    auto waitFor(std::function<void(std::function<void()> over)> open) {
        struct Wait {
            HandlerQueue& queue;
            std::function<void(std::function<void()>)> open;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> chain) {
                // Nothing of this awaiter is touched after `open`: the chain
                // may have resumed and ended within it.
                HandlerQueue& q = queue;
                auto start = std::move(open);
                q.passTheTurn();
                start([&q, chain] { q.loop_.post([&q, chain] { q.resumeInTurn(chain); }); });
            }
            void await_resume() const noexcept {}
        };
        return Wait{*this, std::move(open)};
    }

private:
    struct Waiting {
        std::function<void()> step;    // starts a handler or resumes a chain
        std::function<bool()> wanted;  // empty: always
    };
    struct Root;

    Scheduler& loop_;
    std::deque<Waiting> waiting_;
    std::set<void*> roots_;  // the outermost frame of each chain begun
    bool turnHeld_ = false;
    bool closed_ = false;
    bool drainPosted_ = false;
    std::function<void()> settled_;
    int depth_ = 0;  // how deep the queue is in running a chain's code

    static Root awaitChain(Task<void> task);
    void startNow(const Handler& handler);
    void resumeInTurn(std::coroutine_handle<> chain);
    void passTheTurn();
    void chainEnded(std::coroutine_handle<> root);
    void runChainCode(const std::function<void()>& code);
    void postDrain();
    void drain();
    void destroyChains();
};

namespace detail {
inline Task<void> doAtOnce(std::function<void()> work) {
    work();
    co_return;
}
}  // namespace detail

// A handler that does its work at once, without waiting.
inline HandlerQueue::Handler handlerOf(std::function<void()> work) {
    return [work = std::move(work)] { return detail::doAtOnce(work); };
}

}  // namespace tesmira
