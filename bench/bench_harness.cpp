/*
 * Builds a headless copy of the program for benchmarks. It starts the simulated marketplace, wires
 * the in-memory controls into one Shop, and logs the seller in with a single direct exchange
 * before any benchmark runs. Only the automatic-rating and resync timers route their ticks through
 * the handler queue; the other two timers do nothing. `run` queues a handler and then drains the
 * loop, and `threadSeconds` reads the calling thread's CPU clock.
 */
#include "bench_harness.h"

#include <time.h>

#include <cstdlib>

#include "orders/rating_schedule.h"
#include "orders/resync.h"
#include "shell/lifecycle.h"

namespace tesmira::bench {

// The timer callbacks dereference `shop`, which is only set later in this body, so they must not
// fire before construction ends.
Harness::Harness(marketsim::Scenario scenario, HttpRequestOptions requestOptions,
                 EventLog* eventLog)
    : autoTimer(loop, [this] { handlers.run([this] { return autoRateTick(*shop); }); }),
      refreshTimer(loop, [] {}),  // the pane's reload is no work of the program's
      resyncTimer(loop, [this] { handlers.run([this] { return resyncTick(*shop); }); }),
      paneRetryTimer(loop, [] {}),  // the pane reaches the simulator
      options(std::move(requestOptions)) {
    marketplace = std::make_unique<marketsim::Marketplace>(std::move(scenario));
    // No benchmark can run without the marketplace, so a failed start ends the process.
    if (!marketplace->start())
        std::abort();
    // This must be set before the pane and the HTTP request are made from `options`, or neither
    // would trust the marketplace's certificates.
    options.extraCaFile = marketplace->caFile();
    options.userAgent = "Tesmira bench";
    pane = std::make_unique<test::MemoryPane>(loop, cookies, options);
    shop = std::make_unique<Shop>(Shop{
        .state = {},
        .hosts = marketplace->hosts(),
        .settingsDirectory = "/nonexistent",
        .cookies = cookies,
        .controls =
            Controls{pending, rated, status, autoTimer, refreshTimer, resyncTimer, paneRetryTimer,
                     *pane, popup, confirmation, clipboard, tray, handlers, window, pictures,
                     loop.clock, journal, eventLog != nullptr ? *eventLog : log}});
    popup.shop = shop.get();
    createHttpRequest(*shop, options);
    const marketsim::Account account;
    // The seller logs in with one direct POST of the login form rather than through the pane.
    shop->state.httpRequest->exchangeNow(
        "POST", "https://" + shop->hosts.loginHost + "/member/login.jhtml",
        {{"Content-Type", "application/x-www-form-urlencoded"}},
        "TPL_username=" + account.loginName + "&TPL_password=" + account.password);
    shop->state.sellerNumId = account.numericId;
    shop->state.accountName = account.accountName;
    shop->state.goodRateText = "good";
    shop->state.autoRateDays = 5;
}

void Harness::run(HandlerQueue::Handler handler) {
    handlers.run(std::move(handler));
    loop.runEvents();
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // For example, 2 s and 500000000 ns give 2.5.
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

}  // namespace tesmira::bench
