#pragma once
// The whole program without a window: every handler wired to in-memory
// controls, talking to a simulated marketplace over HTTPS, on a clock the
// test moves.

#include <gtest/gtest.h>

#include <memory>

#include "core/program.h"
#include "marketplace.h"
#include "shell/window_chrome.h"
#include "support/memory_controls.h"
#include "support/memory_journal.h"
#include "support/temporary_directory.h"

namespace tesmira::test {

class ProgramTest : public testing::Test {
protected:
    ProgramTest();

    // Starts the marketplace with `scenario` (its "now" is the test's clock)
    // and the program on it, the pane on its start address, with the request
    // options below (the simulator's authority is added).
    void start(marketsim::Scenario scenario);
    // The program on the production hosts with no request object: for the
    // handlers that decide without the network.
    void startOffline();
    // The seller logs in through the pane's form, as the scenario's first shop
    // unless told otherwise; everything it sets off runs.
    void logInThroughThePane(const marketsim::Account& account = {});
    // The same login, queued as the pane's event: it runs when the loop next
    // runs its events, in a pause of whatever is under way.
    void submitLogin(const marketsim::Account& account);

    static LocalTime startTime() { return localTimeOf(2026, 12, 11, 9, 0, 0); }
    // An order of the scenario with `daysLeft` of its rating period at the
    // start; `buyer` in UTF-8.
    static marketsim::SeedOrder order(std::string id, double daysLeft, bool buyerRated,
                                      const char* buyer);

    HttpRequestOptions requestOptions{.userAgent = "Tesmira test pane",
                                      .extraCaFile = "",
                                      .connectTimeoutMs = 15000,
                                      .totalTimeoutMs = 20000};
    EventLoop loop{startTime()};
    TemporaryDirectory settings;
    CookieStore cookies;
    MemoryOrderList pendingList{4};
    MemoryOrderList ratedList{5};
    MemoryStatusBar statusBar;
    std::unique_ptr<MemoryTimer> autoRateTimer;
    std::unique_ptr<MemoryTimer> refreshTimer;
    std::unique_ptr<MemoryTimer> resyncTimer;
    std::unique_ptr<MemoryTimer> paneRetryTimer;
    std::unique_ptr<MemoryPane> pane;
    MemoryPopup popup;
    MemoryConfirmation confirmation;
    MemoryClipboard clipboard;
    MemoryTray tray;
    MemoryWindow window;
    FixedPictures pictures;
    MemoryJournal journal;
    RatingJournal* journalInUse = &journal;  // a test may give the program a real one
    MemoryLog log;
    EventLog* logInUse = &log;  // a test may give the program the log on disk
    std::unique_ptr<marketsim::Marketplace> marketplace;
    std::unique_ptr<Shop> shop;
    std::unique_ptr<Program> program;  // the program of the one shop
    // Every handler runs through it; it goes first, with the frames of the
    // chains that still wait, while the program they work on is still there.
    HandlerQueue handlers{loop};

    // Runs `handler` through the queue, as an event does, and everything it
    // sets off.
    void handle(HandlerQueue::Handler handler);
    // The seller double-clicks the current row of `list`.
    void doubleClick(ListRole list);
    // The seller right-clicks `list`, and the order menu opens over what is
    // selected there; none when nothing is.
    std::optional<OrderMenuTarget> openMenuOver(ListRole list);
    // The seller opens the order menu over `list` and chooses "评价选中订单";
    // false when the menu did not open (no row selected).
    bool rateSelected(ListRole list);
    // Runs a chain through the queue to its end and gives its result.
    template <typename T>
    T finish(Task<T> chain) {
        std::optional<T> result;
        handle([&] { return keepResult(std::move(chain), result); });
        EXPECT_TRUE(result.has_value()) << "the chain did not end";
        return result.value_or(T{});
    }

private:
    template <typename T>
    static Task<void> keepResult(Task<T> chain, std::optional<T>& result) {
        result = co_await chain;
    }
};

}  // namespace tesmira::test
