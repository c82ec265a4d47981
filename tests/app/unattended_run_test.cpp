// The program left alone for hours against a marketplace that changes and
// misbehaves: new sales, failed reads, a refused or lost rating, a lapsed
// login, a verification page. It goes on by itself where it can, waits for
// the seller where it must, and never asks twice for what it already has.

#include <gtest/gtest.h>

#include <algorithm>

#include "orders/resync.h"
#include "rating/rating_backoff.h"
#include "rating/rating_commands.h"
#include "shell/window_chrome.h"
#include "support/gbk_text.h"
#include "support/locale_in_force.h"
#include "support/program_fixture.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

using marketsim::Endpoint;
using marketsim::FaultKind;
using test::gbk;

class Unattended : public test::ProgramTest {
protected:
    // An order whose rating period leaves `daysLeft` days at the test's start.
    static marketsim::SeedOrder orderWith(std::string id, double daysLeft) {
        marketsim::SeedOrder order;
        order.orderId = std::move(id);
        order.buyerNick = gbk("春风十里");
        order.dealTime = LocalTime{startTime().secondsSinceEpoch -
                                   static_cast<std::int64_t>((15 - daysLeft) * 86400)};
        return order;
    }
    void startWith(std::vector<marketsim::SeedOrder> orders,
                   std::vector<marketsim::FaultRule> faults = {}, int verificationOn = 0) {
        marketsim::Scenario scenario;
        scenario.orders = std::move(orders);
        scenario.faults = std::move(faults);
        scenario.verificationOnRequest = verificationOn;
        start(scenario);
    }
    void setFaults(std::vector<marketsim::FaultRule> faults) {
        marketplace->site().configure(
            [&](marketsim::Scenario& s) { s.faults = std::move(faults); });
    }
    int requestsOf(Endpoint endpoint) const {
        int count = 0;
        for (const auto& logged : marketplace->log().requests())
            count +=
                marketsim::endpointOf(logged.method, logged.hostName(), logged.path()) == endpoint;
        return count;
    }
    std::vector<std::string> ratedOrders() const {
        std::vector<std::string> ids;
        for (const auto& rating : marketplace->site().ratings())
            ids.push_back(rating.orderId);
        return ids;
    }
    void advanceMinutes(int minutes) {
        for (int i = 0; i < minutes; ++i)
            loop.advance(60000);
    }
};

TEST_F(Unattended, ANewSaleIsListedWithinHalfAnHourAndRatedWhenItFallsDue) {
    startWith({orderWith("3100000000000010", 9)});
    logInThroughThePane();
    ASSERT_EQ(pendingList.rowCount(), 1);
    const int queriesAtLogin = requestsOf(Endpoint::soldOrdersQuery);

    // The marketplace lists two more orders after the session start: one
    // already under the threshold, one with most of its period ahead.
    marketplace->site().configure([](marketsim::Scenario& s) {
        s.orders.push_back(orderWith("3100000000000020", 3));
        s.orders.push_back(orderWith("3100000000000030", 14));
    });
    advanceMinutes(29);
    EXPECT_EQ(pendingList.findRow("3100000000000020"), -1) << "no resync before 30 minutes";
    advanceMinutes(2);
    const int listedAt = pendingList.findRow("3100000000000030");
    ASSERT_GE(listedAt, 0);
    EXPECT_FALSE(pendingList.cellText(listedAt, 2).empty()) << "its deal time was looked up";
    advanceMinutes(2);
    EXPECT_EQ(ratedOrders(), std::vector<std::string>{"3100000000000020"});
    EXPECT_EQ(pendingList.findRow("3100000000000020"), -1);

    // Every 30 minutes after that, one page each time for these few orders.
    advanceMinutes(120);
    EXPECT_EQ(requestsOf(Endpoint::soldOrdersQuery) - queriesAtLogin, 5);
    EXPECT_EQ(ratedOrders(), std::vector<std::string>{"3100000000000020"});
    EXPECT_EQ(requestsOf(Endpoint::orderDetail), 3) << "each order's deal time fetched once";
}

TEST_F(Unattended, AQueryThatEndsEarlyIsTriedAgainAfterOneTwoFourAndEightMinutes) {
    startWith({orderWith("3100000000000010", 2)},
              {{Endpoint::soldOrdersQuery, FaultKind::serverError, 1, 4}});
    logInThroughThePane();
    EXPECT_EQ(pendingList.rowCount(), 0);

    std::vector<std::int64_t> queryMinutes;
    for (int minute = 1; minute <= 20; ++minute) {
        const int before = requestsOf(Endpoint::soldOrdersQuery);
        loop.advance(60000);
        if (requestsOf(Endpoint::soldOrdersQuery) > before)
            queryMinutes.push_back(minute);
    }
    // The answer without page data on the first page, then at minutes 1, 3,
    // 7 and 15 after it: the fifth query reads the list.
    EXPECT_EQ(queryMinutes, (std::vector<std::int64_t>{1, 3, 7, 15}));
    EXPECT_EQ(pendingList.rowCount(), 0) << "the order was rated on its first tick";
    EXPECT_EQ(ratedOrders(), std::vector<std::string>{"3100000000000010"});
    EXPECT_EQ(resyncTimer->interval(), resyncPeriodMs) << "back in the usual rhythm";
}

TEST_F(Unattended, AnOrderTheMarketplaceKeepsRefusingWaitsLongerEachTime) {
    startWith({orderWith("3100000000000010", 2)}, {{Endpoint::ratePost, FaultKind::refuse}});
    logInThroughThePane();

    std::vector<int> tryMinutes;
    for (int minute = 1; minute <= 190; ++minute) {
        const int before = requestsOf(Endpoint::rateForm);
        loop.advance(60000);
        if (requestsOf(Endpoint::rateForm) > before)
            tryMinutes.push_back(minute);
    }
    std::vector<int> waits;
    for (std::size_t i = 1; i < tryMinutes.size(); ++i)
        waits.push_back(tryMinutes[i] - tryMinutes[i - 1]);
    // Each wait is the back-off, rounded up to the next tick of the minute.
    ASSERT_EQ(waits.size(), 8u) << "tries at minutes " << testing::PrintToString(tryMinutes);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const int backOff = ratingRetryDelaySeconds(static_cast<int>(i) + 1) / 60;
        EXPECT_GE(waits[i], backOff) << i;
        EXPECT_LE(waits[i], backOff + 1) << i;
    }
    EXPECT_EQ(pendingList.rowCount(), 1) << "the order stays while it can be rated";

    setFaults({});
    advanceMinutes(61);
    EXPECT_EQ(ratedOrders(), std::vector<std::string>{"3100000000000010"});
    EXPECT_EQ(pendingList.rowCount(), 0);
}

// The marketplace takes a rating and answers without its success text: the
// journal says unconfirmed, not refused; the next try finds the form gone,
// which says the order may be rated already and names no changed form.
TEST_F(Unattended, ARatingTakenWithoutItsSuccessTextIsUnconfirmedNotRefused) {
    startWith({orderWith("3100000000000010", 2)},
              {{Endpoint::ratePost, FaultKind::withoutFragment, 1}});
    logInThroughThePane();
    loop.advance(61000);  // the first tick
    ASSERT_EQ(ratedOrders(), std::vector<std::string>{"3100000000000010"}) << "the rating taken";
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.entries[0].outcome, RatingOutcome::unconfirmed);
    EXPECT_EQ(pendingList.rowCount(), 1) << "kept until it is known";
    EXPECT_EQ(statusBar.parts[1], gbk("已自动评价 0 个订单（09:01），1 个未确认"));

    advanceMinutes(2);  // the retry, a minute on
    ASSERT_EQ(journal.entries.size(), 2u);
    EXPECT_EQ(journal.entries[1].outcome, RatingOutcome::noForm);
    EXPECT_EQ(journal.entries[1].cause,
              "该订单可能已评价：上次提交未得到确认，淘宝已不再给出评价表单");
    EXPECT_EQ(pendingList.rowCount(), 0) << "no form to fill: the order cannot be rated again";
    EXPECT_EQ(ratedOrders().size(), 1u) << "never posted twice";
    EXPECT_EQ(shop->state.activity.pageChecks[static_cast<int>(PageKind::rateForm)].missesInARow, 0)
        << "the form page is no changed page";
    for (const std::string& shown : statusBar.history)
        EXPECT_EQ(shown.find(gbk("评价表单页面")), std::string::npos);
    EXPECT_EQ(statusBar.parts[1], gbk("已自动评价 0 个订单（09:02）"));
}

// The same by double click: the seller reads what became of the order.
TEST_F(Unattended, ADoubleClickTellsTheSellerARatingMayHaveBeenTaken) {
    startWith({orderWith("3100000000000010", 9)},
              {{Endpoint::ratePost, FaultKind::withoutFragment, 1}});
    logInThroughThePane();
    pendingList.select({0});
    doubleClick(ListRole::pending);
    EXPECT_EQ(statusBar.parts[1], gbk("评价未确认：淘宝的回答中没有“评价成功”，评价可能已生效"));
    doubleClick(ListRole::pending);
    EXPECT_EQ(statusBar.parts[1],
              gbk("评价未确认：该订单可能已评价：上次提交未得到确认，淘宝已不再给出评价表单"));
    EXPECT_EQ(ratedOrders().size(), 1u);
}

TEST_F(Unattended, ATickStopsAtTheFirstRequestThatGetsNoAnswer) {
    startWith({orderWith("3100000000000010", 1), orderWith("3100000000000020", 2),
               orderWith("3100000000000030", 3)});
    logInThroughThePane();
    setFaults({{Endpoint::rateForm, FaultKind::reset}});
    loop.advance(64000);  // the first tick, a minute after the lookup's three pauses
    EXPECT_EQ(requestsOf(Endpoint::rateForm), 1) << "the other two wait for the next tick";
    EXPECT_EQ(pendingList.rowCount(), 3);

    setFaults({});
    advanceMinutes(2);
    std::vector<std::string> rated = ratedOrders();
    std::sort(rated.begin(), rated.end());
    EXPECT_EQ(rated, (std::vector<std::string>{"3100000000000010", "3100000000000020",
                                               "3100000000000030"}));
}

TEST_F(Unattended, ALapsedSessionWaitsForTheSellerAndResumesAtOnceAfterTheLogin) {
    startWith({orderWith("3100000000000010", 9), orderWith("3100000000000020", 5.1)});
    logInThroughThePane();
    window.visible = false;  // the seller hid the window in the tray
    marketplace->site().expireSessions();
    // The first resync meets the login page half an hour on; the order falls
    // due some hours later.
    advanceMinutes(6 * 60);
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].title, shop->state.accountName);
    EXPECT_EQ(tray.balloons[0].text, gbk("登录已失效，请点击此处重新登录。"));
    EXPECT_NE(pane->address().find("/member/login.jhtml"), std::string::npos);
    EXPECT_TRUE(pane->visible);

    // Hours pass without anyone at the desk: no request asks the login page
    // for data, and the balloon is not repeated.
    marketplace->log().clear();
    advanceMinutes(3 * 60);
    EXPECT_EQ(requestsOf(Endpoint::soldOrdersQuery) + requestsOf(Endpoint::orderDetail) +
                  requestsOf(Endpoint::rateForm) + requestsOf(Endpoint::ratePost),
              0);
    EXPECT_EQ(requestsOf(Endpoint::loginPage), 0) << "the login form is not reloaded";
    EXPECT_EQ(tray.balloons.size(), 1u);
    EXPECT_TRUE(ratedOrders().empty());

    // A click on the balloon brings the window back with the pane on top.
    pane->onTop = false;
    restoreFromTray(*shop);
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(pane->onTop);

    logInThroughThePane();
    EXPECT_FALSE(pane->visible);
    loop.advance(2000);
    EXPECT_EQ(requestsOf(Endpoint::soldOrdersQuery), 1) << "a resync at once";
    advanceMinutes(2);
    EXPECT_EQ(ratedOrders(), std::vector<std::string>{"3100000000000020"});
}

TEST_F(Unattended, AVerificationPageWaitsForTheCodeThenTheWorkGoesOn) {
    // The resync's first request, after the session start's four, asks for a code.
    startWith({orderWith("3100000000000010", 9), orderWith("3100000000000020", 5.05),
               orderWith("3100000000000030", 9.5)},
              {}, 5);
    logInThroughThePane();
    ASSERT_FALSE(pane->visible);
    advanceMinutes(31);
    EXPECT_TRUE(pane->visible);
    EXPECT_TRUE(pane->onTop);
    EXPECT_EQ(statusBar.parts[1], gbk("淘宝要求输入验证码，自动评价已暂停。"));
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].text, gbk("请填入验证码！"));

    advanceMinutes(3 * 60);
    EXPECT_TRUE(ratedOrders().empty()) << "nothing is rated while the code waits";
    EXPECT_EQ(tray.balloons.size(), 1u);

    pane->submitForm("https://" + shop->hosts.securityHost + "/query.htm", "checkCode=8421");
    loop.runEvents();
    EXPECT_FALSE(pane->visible);
    advanceMinutes(2);
    EXPECT_EQ(ratedOrders(), std::vector<std::string>{"3100000000000020"});
}

// A trade page that loads in the pane while the resync is between pages is
// left to the resync: no second chain of requests runs inside the first.
TEST_F(Unattended, ATradePageLoadingDuringAResyncStartsNoSecondChain) {
    startWith(marketsim::Scenario::sampleOrders(39, 1, 3));
    logInThroughThePane();
    std::vector<marketsim::SeedOrder> newer;
    for (int i = 0; i < 5; ++i)
        newer.push_back(orderWith("32000000000000" + std::to_string(10 + i), 14.9));
    marketplace->site().configure([&](marketsim::Scenario& s) {
        s.orders.insert(s.orders.end(), newer.begin(), newer.end());
    });
    marketplace->log().clear();

    // Half a second into the resync, inside its pause after the first page.
    test::MemoryTimer tradePage(loop, [&] {
        pane->navigate("https://" + shop->hosts.tradeHost + "/trade/itemlist/list_sold_items.htm");
    });
    tradePage.setInterval(static_cast<int>(resyncTimer->dueMs() - loop.nowMs()) + 500);
    advanceMinutes(31);
    tradePage.setInterval(0);

    std::vector<std::string> kinds;  // Q: a query page, D: a detail page, P: the pane's page
    for (const auto& logged : marketplace->log().requests()) {
        const Endpoint endpoint =
            marketsim::endpointOf(logged.method, logged.hostName(), logged.path());
        if (endpoint == Endpoint::soldOrdersQuery)
            kinds.push_back("Q");
        else if (endpoint == Endpoint::orderDetail)
            kinds.push_back("D");
        else if (endpoint == Endpoint::soldItemsPage)
            kinds.push_back("P");
    }
    // 44 orders: three query pages (15, 15, 14), then the five new orders'
    // details, with the pane's page during the first pause.
    EXPECT_EQ(kinds, (std::vector<std::string>{"Q", "P", "Q", "Q", "D", "D", "D", "D", "D"}));
}

TEST_F(Unattended, TheOrderMenuKeepsTheRowsWhoseRatingFailed) {
    startWith({orderWith("3100000000000010", 9), orderWith("3100000000000020", 10),
               orderWith("3100000000000030", 11)},
              {{Endpoint::ratePost, FaultKind::refuse, 2}});
    logInThroughThePane();
    pendingList.select({0, 1, 2});
    const std::string secondTried = pendingList.cellText(1, 0);
    ASSERT_TRUE(rateSelected(ListRole::pending));
    EXPECT_EQ(pendingList.column(0), std::vector<std::string>{secondTried});
    EXPECT_EQ(statusBar.parts[1], gbk("1 个订单未得到淘宝确认，已留在列表中。"));
    EXPECT_EQ(ratedOrders().size(), 2u);
    EXPECT_TRUE(shop->state.activeListName.empty());
}

TEST_F(Unattended, TheOrderMenuLeavesTheRestOnceTheMarketplaceStopsAnswering) {
    startWith({orderWith("3100000000000010", 9), orderWith("3100000000000020", 10),
               orderWith("3100000000000030", 11)},
              {{Endpoint::rateForm, FaultKind::reset}});
    logInThroughThePane();
    pendingList.select({0, 1, 2});
    ASSERT_TRUE(rateSelected(ListRole::pending));
    EXPECT_EQ(requestsOf(Endpoint::rateForm), 1);
    EXPECT_EQ(pendingList.rowCount(), 3);
    EXPECT_EQ(statusBar.parts[1], gbk("3 个订单未得到淘宝确认，已留在列表中。"));
}

// A nick is a head value of the rating form, posted as found; one that holds
// the body's own delimiters must not add a field that turns the rating bad.
TEST_F(Unattended, ABuyerNickCannotAddFieldsToTheRatingBody) {
    marketsim::SeedOrder order = orderWith("3100000000000010", 2);
    order.buyerNick = "a&rates3100000000000010=-1&x=%41+#";
    startWith({order});
    logInThroughThePane();
    loop.advance(60000);
    const auto ratings = marketplace->site().ratings();
    ASSERT_EQ(ratings.size(), 1u);
    EXPECT_EQ(ratings[0].rateValue, "1");
    EXPECT_EQ(ratings[0].rateContent, gbk("欢迎光临！"));
}

// Under a locale that writes decimal commas, the tick reads and writes the
// days left as everywhere else: 4.94 days is under the threshold of 5, and a
// row that stays shows its days with a decimal point.
TEST_F(Unattended, TheTickDecidesAlikeUnderACommaDecimalLocale) {
    const test::LocaleInForce locale(test::commaDecimalLocale);
    ASSERT_TRUE(locale.inForce()) << "scripts/setup installs " << test::commaDecimalLocale;
    // A minute for the tick and a second for each lookup pause.
    const double tick = (60 + 2) / 86400.0;
    startWith(
        {orderWith("3100000000000010", 4.94 + tick), orderWith("3100000000000020", 7.3 + tick)});
    logInThroughThePane();
    loop.advance(62000);
    EXPECT_EQ(ratedOrders(), std::vector<std::string>{"3100000000000010"});
    ASSERT_EQ(pendingList.rowCount(), 1);
    EXPECT_EQ(pendingList.cellText(0, 3), gbk("7.3天"));
}

}  // namespace
}  // namespace tesmira