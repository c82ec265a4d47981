/*
 * Builds the whole program on in-memory controls and a test-driven clock, and acts as the seller
 * would. The constructor makes the four timers, each of whose ticks goes through the handler
 * queue. `start` brings up the simulated marketplace, then the pane, shop and program, and opens
 * the start page. `startOffline` builds the same objects on the production hosts without a
 * marketplace. `handle` and the seller helpers run their work through the queue and then drain the
 * loop, so a test sees everything a gesture sets off.
 */
#include "support/program_fixture.h"

#include "orders/rating_schedule.h"
#include "orders/resync.h"
#include "pages/encode_form_value.h"
#include "rating/rating_commands.h"
#include "session/reachability.h"
#include "shell/activity_line.h"
#include "shell/lifecycle.h"
#include "shell/window_chrome.h"
#include "text/gbk_conversion.h"

namespace tesmira::test {

// The timers are made here, before `start` or `startOffline`, because both dereference them when
// building `Controls`.
ProgramTest::ProgramTest() {
    // A tick is a handler like any other: it takes its turn in the queue.
    autoRateTimer = std::make_unique<MemoryTimer>(
        loop, [this] { handlers.run([this] { return autoRateTick(*shop); }); });
    refreshTimer = std::make_unique<MemoryTimer>(
        loop, [this] { handlers.run(handlerOf([this] { refreshTick(*shop); })); });
    resyncTimer = std::make_unique<MemoryTimer>(
        loop, [this] { handlers.run([this] { return resyncTick(*shop); }); });
    paneRetryTimer = std::make_unique<MemoryTimer>(
        loop, [this] { handlers.run(handlerOf([this] { paneRetryTick(*shop); })); });
}

void ProgramTest::handle(HandlerQueue::Handler handler) {
    handlers.run(std::move(handler));
    // Draining the loop runs what the handler queued and lets its pauses run out on the test
    // clock.
    loop.runEvents();
}

void ProgramTest::doubleClick(ListRole list) {
    MemoryOrderList& rows = list == ListRole::pending ? pendingList : ratedList;
    // The order id is read now, from the current row, and captured by value for the handler.
    const std::string orderId = rows.cellText(rows.currentRow(), PendingColumn::orderId);
    handle([this, list, orderId] {
        return list == ListRole::pending ? pendingDoubleClick(*shop, orderId)
                                         : ratedDoubleClick(*shop, orderId);
    });
}

std::optional<OrderMenuTarget> ProgramTest::openMenuOver(ListRole list) {
    auto target = orderMenuTarget(list == ListRole::pending ? pendingList : ratedList, list);
    // The menu is shown only over a selection; with no target nothing is shown and none is
    // returned.
    if (target)
        showOrderMenu(*shop, *target);
    return target;
}

bool ProgramTest::rateSelected(ListRole list) {
    const auto target = openMenuOver(list);
    if (!target)
        return false;
    handle([this, target = *target] { return rateSelectedOrders(*shop, target); });
    return true;
}

void ProgramTest::start(marketsim::Scenario scenario) {
    // The scenario's clock is set before the marketplace is built, so the simulator's time follows
    // `loop.clock` as the test advances it.
    scenario.now = [this] { return loop.clock.now(); };
    marketplace = std::make_unique<marketsim::Marketplace>(std::move(scenario));
    // On failure `ASSERT_TRUE` returns from `start`, so none of the program is built.
    ASSERT_TRUE(marketplace->start());
    HttpRequestOptions options = requestOptions;
    // This works on a copy, so the fixture's `requestOptions` keep an empty CA file between runs.
    options.extraCaFile = marketplace->caFile();
    pane = std::make_unique<MemoryPane>(loop, cookies, options);
    // `journalInUse` and `logInUse` are read here, so a test has to swap them before calling
    // `start`.
    shop = std::make_unique<Shop>(Shop{
        .state = {},
        .hosts = marketplace->hosts(),
        .settingsDirectory = settings.path(),
        .cookies = cookies,
        .controls =
            Controls{pendingList, ratedList, statusBar, *autoRateTimer, *refreshTimer, *resyncTimer,
                     *paneRetryTimer, *pane, popup, confirmation, clipboard, tray, handlers, window,
                     pictures, loop.clock, *journalInUse, *logInUse},
    });
    popup.shop = shop.get();
    program = std::make_unique<Program>(tray, window, settings.path());
    program->shops = {shop.get()};
    shop->program = program.get();
    // `present` is passed to the queue's `whenSettled` and is also called once directly below.
    handlers.whenSettled([this] { present(*program); });
    // The pane is attached before it opens the start page, so the page it loads is reported to
    // this shop.
    pane->attach(*shop);
    onMainWindowCreated(*shop, options);
    present(*program);
    pane->open("https://" + shop->hosts.homeHost + "/my_taobao.htm");
    // Drains the loop so that the start page's load, and whatever it sets off, ends before the
    // test goes on.
    loop.runEvents();
}

marketsim::SeedOrder ProgramTest::order(std::string id, double daysLeft, bool buyerRated,
                                        const char* buyer) {
    marketsim::SeedOrder seed;
    seed.orderId = std::move(id);
    // If the buyer's name will not convert to GBK, the UTF-8 text is kept.
    seed.buyerNick = gbkFromUtf8(buyer).value_or(buyer);
    seed.buyerRated = buyerRated;
    // The deal time is `daysLeft` short of 15 days before the start: 14.5 days left puts it 0.5 ×
    // 86400 = 43200 seconds before. A value over 15 puts it after the start.
    seed.dealTime = LocalTime{startTime().secondsSinceEpoch -
                              static_cast<std::int64_t>((15 - daysLeft) * 86400)};
    return seed;
}

// Unlike `start`, this builds no marketplace, leaves the pane unattached and unopened, and runs no
// events.
void ProgramTest::startOffline() {
    pane = std::make_unique<MemoryPane>(loop, cookies, HttpRequestOptions{});
    shop = std::make_unique<Shop>(Shop{
        .state = {},
        .hosts = productionHosts(),
        .settingsDirectory = settings.path(),
        .cookies = cookies,
        .controls =
            Controls{pendingList, ratedList, statusBar, *autoRateTimer, *refreshTimer, *resyncTimer,
                     *paneRetryTimer, *pane, popup, confirmation, clipboard, tray, handlers, window,
                     pictures, loop.clock, *journalInUse, *logInUse},
    });
    popup.shop = shop.get();
    program = std::make_unique<Program>(tray, window, settings.path());
    program->shops = {shop.get()};
    shop->program = program.get();
    handlers.whenSettled([this] { present(*program); });
    present(*program);
}

void ProgramTest::logInThroughThePane(const marketsim::Account& account) {
    submitLogin(account);
    loop.runEvents();
}

void ProgramTest::submitLogin(const marketsim::Account& account) {
    // The form as the pane submits it, with its hidden return address.
    const std::string marker = "name=\"redirectURL\" value=\"";
    // The return address is the text between the marker and the next quote in the page the pane
    // holds; without the marker it is empty.
    const std::size_t at = pane->html.find(marker);
    const std::string redirect =
        at == std::string::npos
            ? ""
            : pane->html.substr(at + marker.size(),
                                pane->html.find('"', at + marker.size()) - at - marker.size());
    // Only the return address is form-encoded; the login name and password go in as they stand.
    pane->submitForm("https://" + shop->hosts.loginHost + "/member/login.jhtml",
                     "redirectURL=" + encodeFormValue(redirect) + "&TPL_username=" +
                         account.loginName + "&TPL_password=" + account.password);
}

}  // namespace tesmira::test
