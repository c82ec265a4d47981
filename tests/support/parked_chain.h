#pragma once
// A handler that waits for what the test decides, as one that waits for the
// marketplace does: `co_await Park{parked}` leaves the chain in `parked`
// until the test resumes it (through the queue's continueChain).

#include <coroutine>

#include "core/task.h"

namespace tesmira::test {

struct Park {
    std::coroutine_handle<>& parked;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> chain) noexcept { parked = chain; }
    void await_resume() const noexcept {}
};

// Holds the turn until the test resumes `parked`.
inline Task<void> holdTheTurn(std::coroutine_handle<>& parked) {
    co_await Park{parked};
}

}  // namespace tesmira::test
