/*
 * Runs each handler's coroutine as a chain under a Root frame the queue owns, one turn at a time.
 * When the queue is idle, run and resumeInTurn step in at once; otherwise they queue a step in
 * waiting_ and post a single drain to the loop. A chain gives the turn back through passTheTurn
 * when it pauses, and through chainEnded when its Root reaches final suspend. runChainCode counts
 * nesting depth so that frames are destroyed, or the settled callback fires, only once no chain
 * code is on the stack.
 */
#include "core/handler_queue.h"

#include <exception>
#include <vector>

namespace tesmira {

// The outermost frame of a chain: it awaits the handler's task and, at its
// end, hands the turn back and destroys itself, the handler's frames with it.
struct HandlerQueue::Root {
    struct promise_type {
        HandlerQueue* queue = nullptr;
        Root get_return_object() noexcept {
            return Root{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // Holds the chain before any handler code runs, until startNow has set the queue pointer
        // and recorded the root.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspends instead of finishing, so the frame still exists when chainEnded destroys it and
        // erases it from roots_.
        auto final_suspend() noexcept {
            struct Ended {
                bool await_ready() const noexcept { return false; }
                void await_suspend(std::coroutine_handle<promise_type> root) const noexcept {
                    root.promise().queue->chainEnded(root);
                }
                void await_resume() const noexcept {}
            };
            return Ended{};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

HandlerQueue::Root HandlerQueue::awaitChain(Task<void> task) {
    co_await task;
}

HandlerQueue::~HandlerQueue() {
    closed_ = true;
    destroyChains();
}

bool HandlerQueue::run(Handler handler, std::function<bool()> wanted) {
    if (closed_)
        return false;
    if (idle()) {
        startNow(handler);
        return true;
    }
    waiting_.push_back(
        {[this, handler = std::move(handler)] { startNow(handler); }, std::move(wanted)});
    if (!turnHeld_)
        postDrain();
    return false;
}

void HandlerQueue::startNow(const Handler& handler) {
    turnHeld_ = true;
    // The handler may end inside this resume; chainEnded then needs queue set and the root already
    // in roots_.
    Root root = awaitChain(handler());
    root.handle.promise().queue = this;
    roots_.insert(root.handle.address());
    runChainCode([&] { root.handle.resume(); });
}

void HandlerQueue::resumeInTurn(std::coroutine_handle<> chain) {
    if (closed_)
        return;
    if (idle()) {
        turnHeld_ = true;
        runChainCode([&] { chain.resume(); });
        return;
    }
    waiting_.push_back({[this, chain] {
                            turnHeld_ = true;
                            runChainCode([&] { chain.resume(); });
                        },
                        {}});
    if (!turnHeld_)
        postDrain();
}

void HandlerQueue::continueChain(std::coroutine_handle<> chain) {
    if (closed_)
        return;
    runChainCode([&] { chain.resume(); });
}

void HandlerQueue::passTheTurn() {
    turnHeld_ = false;
    if (!waiting_.empty())
        postDrain();
}

void HandlerQueue::chainEnded(std::coroutine_handle<> root) {
    roots_.erase(root.address());
    root.destroy();
    turnHeld_ = false;
    if (!waiting_.empty())
        postDrain();
}

void HandlerQueue::runChainCode(const std::function<void()>& code) {
    ++depth_;
    code();
    --depth_;
    // Only at depth zero: a frame whose code is still running further up the stack must not be
    // destroyed.
    if (depth_ == 0 && closed_)
        destroyChains();
    else if (depth_ == 0 && settled_)
        settled_();
}

void HandlerQueue::close() {
    closed_ = true;
    waiting_.clear();
    if (depth_ == 0)
        destroyChains();
}

void HandlerQueue::postDrain() {
    if (drainPosted_ || closed_)
        return;
    drainPosted_ = true;
    loop_.post([this] { drain(); });
}

void HandlerQueue::drain() {
    drainPosted_ = false;
    // Stops once a step has taken the turn; the rest wait until passTheTurn or chainEnded posts
    // another drain.
    while (!closed_ && !turnHeld_ && !waiting_.empty()) {
        Waiting next = std::move(waiting_.front());
        waiting_.pop_front();
        // A dropped handler takes no turn, so the loop goes on to the next entry.
        if (!next.wanted || next.wanted())
            next.step();
    }
}

void HandlerQueue::destroyChains() {
    // A chain waiting for its turn or for the marketplace is suspended: its
    // frames can go. Destroying the outermost destroys the ones it awaits.
    const std::vector<void*> roots(roots_.begin(), roots_.end());
    roots_.clear();
    for (void* root : roots)
        std::coroutine_handle<Root::promise_type>::from_address(root).destroy();
    turnHeld_ = false;
}

}  // namespace tesmira
