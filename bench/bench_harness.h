#pragma once
// The whole program without a window for the benchmarks: the simulated
// marketplace on loopback, in-memory controls on a clock that moves only when
// the benchmark moves it, the seller logged in, and the request options the
// benchmark gives (the production limits unless it says otherwise).

#include <memory>

#include "core/shop.h"
#include "marketplace.h"
#include "net/http_exchange.h"
#include "support/memory_controls.h"
#include "support/memory_journal.h"

namespace tesmira::bench {

// Waits nothing: a benchmark that measures the program's own work does not
// move the clock. A pause ends as soon as the loop runs.
struct NoWait final : Scheduler {
    explicit NoWait(test::EventLoop& events) : loop(events) {}
    void post(std::function<void()> call) override { loop.post(std::move(call)); }
    void callAfter(int, std::function<void()> call) override { loop.post(std::move(call)); }
    test::EventLoop& loop;
};

struct Harness {
    // `eventLog`: the program's log; the in-memory one below where none is given.
    explicit Harness(marketsim::Scenario scenario, HttpRequestOptions requestOptions = {},
                     EventLog* eventLog = nullptr);

    test::EventLoop loop{localTimeOf(2026, 12, 11, 9)};
    CookieStore cookies;
    test::MemoryOrderList pending{4}, rated{3};
    test::MemoryStatusBar status;
    // The timers run their handlers when a benchmark moves the clock.
    test::MemoryTimer autoTimer, refreshTimer, resyncTimer, paneRetryTimer;
    HttpRequestOptions options;
    std::unique_ptr<test::MemoryPane> pane;
    test::MemoryPopup popup;
    test::MemoryConfirmation confirmation;
    test::MemoryClipboard clipboard;
    test::MemoryTray tray;
    NoWait noWait{loop};
    test::MemoryWindow window;
    test::FixedPictures pictures;
    test::MemoryJournal journal;
    test::MemoryLog log;
    std::unique_ptr<marketsim::Marketplace> marketplace;
    std::unique_ptr<Shop> shop;
    HandlerQueue handlers{noWait};

    // Runs a handler through the queue, and everything it sets off.
    void run(HandlerQueue::Handler handler);
};

// A chain whose result the benchmark does not read.
template <typename T>
Task<void> discard(Task<T> chain) {
    co_await chain;
}

// Seconds of CPU time the calling thread has used.
double threadSeconds();

}  // namespace tesmira::bench
