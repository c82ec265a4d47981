#pragma once
// A handler that waits for the marketplace or pauses is a coroutine: it reads
// top to bottom like the algorithm it carries out, with `co_await` where it
// waits, and nothing else runs inside it. Task is the handlers' coroutine
// type: it starts when it is awaited (or started by the handler queue), hands
// its result to the coroutine that awaits it, and owns its frame, so that
// destroying the outermost task of a chain destroys every frame under it.
//
// A small type of our own rather than QCoro's: the logic links no Qt, and
// what it needs (lazy start, one awaiter, symmetric transfer) fits here.

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace tesmira {

namespace detail {

template <typename Promise>
struct ContinueWith {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> done) noexcept {
        const std::coroutine_handle<> next = done.promise().continuation;
        return next ? next : std::noop_coroutine();
    }
    void await_resume() noexcept {}
};

// The one owner of a coroutine's frame: moves, never copies, destroys.
template <typename Promise>
class OwnedFrame {
public:
    explicit OwnedFrame(std::coroutine_handle<Promise> handle) : handle_(handle) {}
    OwnedFrame(OwnedFrame&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    OwnedFrame& operator=(OwnedFrame&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~OwnedFrame() { reset(); }
    std::coroutine_handle<Promise> get() const { return handle_; }

private:
    void reset() {
        if (handle_)
            handle_.destroy();
    }
    std::coroutine_handle<Promise> handle_;
};

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Handlers report failures as values; an exception escaping one is a
    // fault of the program, not of the marketplace.
    void unhandled_exception() noexcept { std::terminate(); }
};

}  // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseBase {
        std::optional<T> value;
        Task get_return_object() noexcept {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        detail::ContinueWith<promise_type> final_suspend() noexcept { return {}; }
        template <typename U>
        void return_value(U&& result) {
            value.emplace(std::forward<U>(result));
        }
    };

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        frame_.get().promise().continuation = awaiting;
        return frame_.get();
    }
    T await_resume() { return result(); }

    // For a caller that is no coroutine: runs the task until it first waits.
    void start() { frame_.get().resume(); }
    bool done() const { return frame_.get() && frame_.get().done(); }
    // The result of a task that is done.
    T result() { return std::move(*frame_.get().promise().value); }

private:
    explicit Task(std::coroutine_handle<promise_type> handle) : frame_(handle) {}
    detail::OwnedFrame<promise_type> frame_;
};

template <>
class [[nodiscard]] Task<void> {
public:
    struct promise_type : detail::PromiseBase {
        Task get_return_object() noexcept {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        detail::ContinueWith<promise_type> final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
    };

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        frame_.get().promise().continuation = awaiting;
        return frame_.get();
    }
    void await_resume() noexcept {}

    void start() { frame_.get().resume(); }
    bool done() const { return frame_.get() && frame_.get().done(); }
    void result() {}

private:
    explicit Task(std::coroutine_handle<promise_type> handle) : frame_(handle) {}
    detail::OwnedFrame<promise_type> frame_;
};

}  // namespace tesmira
