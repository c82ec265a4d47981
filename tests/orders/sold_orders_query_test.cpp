/*
 * Drives the sold-orders query through the simulated marketplace and checks what it leaves behind.
 * The checks cover which page numbers it posts for, how many lookups run to their end, the refresh
 * and auto-rate timers, and the pending and rated lists. Each test builds a scenario whose query
 * answer is made per page number, then starts the program and logs in through the pane, and the
 * session's start posts for page 1. A fault on the order-detail endpoint keeps lookups and sorting
 * out where only the order of the lists matters. Later queries are run by hand through handle and
 * the event loop.
 */
#include "orders/sold_orders_query.h"

#include <gtest/gtest.h>

#include "pages.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

// Makes count rows whose order ids run upward from 5000 + firstId, with matching buyer names and
// the given status in GBK. For example, rows(3, 100) gives 5100, 5101 and 5102 for buyer100 to
// buyer102.
std::vector<marketsim::SoldOrderRow> rows(int count, int firstId = 1,
                                          const char* status = "双方未评") {
    std::vector<marketsim::SoldOrderRow> made;
    for (int i = 0; i < count; ++i) {
        made.push_back({std::to_string(5000 + firstId + i), "buyer" + std::to_string(firstId + i),
                        gbk(status)});
    }
    return made;
}

class SoldOrdersQuery : public test::ProgramTest {
protected:
    // Runs the query from page 1 against answers made per page number.
    void run(std::function<std::string(int)> answer,
             std::vector<marketsim::FaultRule> faults = {}) {
        marketsim::Scenario scenario;
        scenario.faults = std::move(faults);
        scenario.soldOrdersAnswer = std::move(answer);
        // The highest id these tests make is 5102, so this range covers every row they list.
        for (int id = 5001; id <= 5120; ++id) {  // so that their detail pages exist
            marketsim::SeedOrder order;
            order.orderId = std::to_string(id);
            scenario.orders.push_back(order);
        }
        start(scenario);
        logInThroughThePane();  // the session's start runs the query from page 1
    }
    std::vector<int> pagesAsked() const {
        std::vector<int> pages;
        for (const auto& logged : marketplace->log().requests()) {
            if (logged.method == "POST" && logged.path() == "/trade/itemlist/list_sold_items.htm") {
                // Only posts to the sold-items list are counted. The page number is read from the
                // digits after the nine-character '&pageNum=', so each such body is expected to
                // carry that field.
                const auto at = logged.body.find("&pageNum=") + 9;
                pages.push_back(std::stoi(logged.body.substr(at)));
            }
        }
        return pages;
    }
    // Lookups that ran to their end: only they set the refresh to two minutes.
    int lookups() const {
        // Each time the refresh timer was set to 120000 ms counts once. Other intervals, such as
        // the 600000 of an unfinished lookup, are not counted.
        return static_cast<int>(std::count(refreshTimer->intervalsSet.begin(),
                                           refreshTimer->intervalsSet.end(), 120000));
    }
};

// One chain: the answer made for each page number, the page numbers expected to be posted for in
// order, the count of lookups run to their end, and the intervals the refresh and auto-rate timers
// end up with.
struct ChainCase {
    const char* name;
    std::function<std::string(int)> answer;
    std::vector<int> pages;
    int lookups;
    int refreshInterval, autoRateInterval;
};

// Lets the test framework name a case by its name field alone in its output.
void PrintTo(const ChainCase& c, std::ostream* out) {
    *out << c.name;
}

class PageChaining : public SoldOrdersQuery, public testing::WithParamInterface<ChainCase> {};

TEST_P(PageChaining, GoesOnWhileAPageBringsFifteenRows) {
    const ChainCase& c = GetParam();
    run(c.answer);
    EXPECT_EQ(pagesAsked(), c.pages);
    EXPECT_EQ(lookups(), c.lookups);
    EXPECT_EQ(refreshTimer->interval(), c.refreshInterval);
    EXPECT_EQ(autoRateTimer->interval(), c.autoRateInterval);
}

// Fifteen rows is the count that asks for another page. Fourteen rows or none end at page 1 with
// one lookup. Sixteen end at page 1 with no finished lookup and the refresh at 600000 ms. An
// answer without its script end leaves both timers at 0.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageChaining,
    testing::Values(
        ChainCase{"FifteenRowsSayingPage2",
                  [](int page) {
                      // An answer that names page 2 brings a post for page 3, one past the named
                      // page. The three rows there end the chain, and the whole chain counts as a
                      // single lookup.
                      return page == 1 ? marketsim::soldOrdersAnswer(rows(15), 2)
                                       : marketsim::soldOrdersAnswer(rows(3, 100), page);
                  },
                  {1, 3},
                  1,
                  120000,
                  60000},
        ChainCase{"FifteenRowsWithoutAPageNumber",
                  [](int page) {
                      // Given -1, the first answer carries no page number, yet the chain still
                      // goes on to page 17 and ends on the empty answer there.
                      return page == 1 ? marketsim::soldOrdersAnswer(rows(15), -1)
                                       : marketsim::soldOrdersAnswer({}, page);
                  },
                  {1, 17},
                  1,
                  120000,
                  60000},
        ChainCase{"FourteenRows",
                  [](int page) { return marketsim::soldOrdersAnswer(rows(14), page); },
                  {1},
                  1,
                  120000,
                  60000},
        ChainCase{"NoRows",
                  [](int page) { return marketsim::soldOrdersAnswer({}, page); },
                  {1},
                  1,
                  120000,
                  60000},
        ChainCase{"SixteenRows",
                  [](int page) { return marketsim::soldOrdersAnswer(rows(16), page); },
                  {1},
                  0,
                  600000,
                  60000},
        ChainCase{"NoScriptEnd", [](int) { return std::string("window.data = {}"); }, {1}, 0, 0, 0},
        // A page naming an earlier page would send the chain round for ever.
        ChainCase{"FifteenRowsSayingPage0",
                  [](int) { return marketsim::soldOrdersAnswer(rows(15), 0); },
                  {1},
                  1,
                  120000,
                  60000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoldOrdersQuery, RowsGoOnTopOnceEachInTheListOfTheirStatus) {
    run(
        [](int) {
            // Rows 5001 to 5003 are unrated, then 5002 comes again rated by the buyer, then 5004
            // comes with an empty status.
            auto page = rows(3, 1);               // A, B, C
            auto rated = rows(1, 2, "对方已评");  // B again: rated by the buyer now
            page.insert(page.end(), rated.begin(), rated.end());
            page.push_back({"5004", "empty status", ""});
            return marketsim::soldOrdersAnswer(page, 1);
        },
        {{marketsim::Endpoint::orderDetail,
          marketsim::FaultKind::emptyBody}});  // no lookup, no sort
    // Each row read goes on top, so 5004, read last, leads. 5002 is listed once though it came
    // twice, and the empty status still leaves 5004 among the pending.
    EXPECT_EQ(pendingList.column(0), (std::vector<std::string>{"5004", "5003", "5002", "5001"}));
    EXPECT_EQ(ratedList.column(0), std::vector<std::string>{"5002"})
        << "and it stays in pendingList";
    // The rated row keeps its buyer, and its status column holds a text of the program's own
    // rather than the page's status.
    EXPECT_EQ(ratedList.cellText(0, 1), "buyer2");
    EXPECT_EQ(ratedList.cellText(0, 2), gbk("买家已评价"));

    // The next query lists the same orders: nothing moves, deal times stay.
    pendingList.setCellText(1, 2, "2026-12-01 10:00:00");
    // Runs a second query for page 1 by hand; runEvents lets its answer be handled before the
    // lists are checked.
    handle([&] { return querySoldOrders(*shop, 1); });
    loop.runEvents();
    EXPECT_EQ(pendingList.column(0), (std::vector<std::string>{"5004", "5003", "5002", "5001"}));
    // The deal time typed into 5003's row survives, so rows already listed are neither moved nor
    // rebuilt.
    EXPECT_EQ(pendingList.cellText(1, 2), "2026-12-01 10:00:00");
}

// An order number goes into addresses and form bodies as it stands: a row
// whose number is not one is left out, and the log says so. A buyer's name
// is kept to 128 bytes, whole characters only, however long the page's.
TEST_F(SoldOrdersQuery, RowsWithoutAnOrderNumberAreLeftOutAndLongNamesCut) {
    std::string longName;
    // 2,097,152 two-byte characters make 4,194,304 bytes, far past the 128-byte limit.
    for (int i = 0; i < 2 * 1024 * 1024; ++i)
        longName += gbk("好");
    run(
        [&](int) {
            // The rows numbered with an ampersand, with 33 digits and with nothing are refused.
            // The kept rows test a name holding markup and a name far too long.
            return marketsim::soldOrdersAnswer({{"5001", "<img src=x>", gbk("双方未评")},
                                                {"5002&x=1", "b", gbk("双方未评")},
                                                {std::string(33, '5'), "c", gbk("双方未评")},
                                                {"", "d", gbk("双方未评")},
                                                {"5003", "a" + longName, gbk("双方未评")}},
                                               1);
        },
        {{marketsim::Endpoint::orderDetail, marketsim::FaultKind::emptyBody}});
    // Only 5001 and 5003 are kept, with 5003 on top because it was read last.
    EXPECT_EQ(pendingList.column(0), (std::vector<std::string>{"5003", "5001"}));
    EXPECT_EQ(pendingList.cellText(1, 1), "<img src=x>") << "a text, as it came";
    const std::string cut = pendingList.cellText(0, 1);
    // One byte of 'a' plus 63 characters of 2 bytes makes 127 bytes. A 64th character would reach
    // 129, and half a character is never kept.
    EXPECT_EQ(cut.size(), 127u) << "\"a\" and 63 whole characters of two bytes";
    EXPECT_EQ(cut, ("a" + longName).substr(0, 127));
    // Some log line must report that the three refused rows were left out.
    EXPECT_NE(std::find_if(log.lines.begin(), log.lines.end(),
                           [](const std::string& line) {
                               return line.find("3 rows left out") != std::string::npos;
                           }),
              log.lines.end());
}

TEST_F(SoldOrdersQuery, TheUpperCaseScriptEndIsReadToo) {
    run([](int) {
        std::string answer = marketsim::soldOrdersAnswer(rows(2), 1);
        // Swaps the nine-byte lower-case script end of an otherwise whole answer for the
        // upper-case form.
        const auto end = answer.find("</script>");
        return answer.replace(end, 9, "</SCRIPT>");
    });
    EXPECT_EQ(pendingList.rowCount(), 2);
}

TEST_F(SoldOrdersQuery, AnEmptyAnswerShowsTheSoldItemsPage) {
    run([](int) { return std::string(); });
    // An empty answer makes the pane open the sold-items page on the shop's trade host. That
    // page's load runs a lookup, though no rows are listed.
    EXPECT_EQ(pane->navigations.back(),
              "https://" + shop->hosts.tradeHost + "/trade/itemlist/list_sold_items.htm");
    EXPECT_EQ(pendingList.rowCount(), 0);
    EXPECT_EQ(lookups(), 1) << "the sold-items page's load ran the lookup";
}

// An answer without its page data, at a resync: a failed reading, tried again
// on the failure schedule, with the lists as they were and the page named at
// once; never a reading of no orders.
TEST_F(SoldOrdersQuery, AnAnswerWithoutItsPageDataIsAFailedReading) {
    // There are two orders, the second already rated. The fault strips the page data from the
    // second and third query answers, the login's answer being the first.
    marketsim::Scenario scenario;
    scenario.orders = {order("3100000000000001", 10, false, "春风十里"),
                       order("3100000000000002", 12, true, "张三丰")};
    scenario.faults = {
        {marketsim::Endpoint::soldOrdersQuery, marketsim::FaultKind::withoutFragment, 2, 3}};
    start(scenario);
    logInThroughThePane();
    ASSERT_EQ(pendingList.rowCount(), 1);
    const std::string runningAt0900 =
        gbk("自动评价运行中：上次读取 09:00，下次读取 09:30，今日已评价 0 个");
    ASSERT_EQ(statusBar.parts[1], runningAt0900);

    const std::string unreadable = gbk("无法读取已卖出订单页面，淘宝页面可能已改变。");
    // Thirty minutes on, at 09:30, the resync gets the answer without page data.
    loop.advance(30 * 60000);  // the resync, whose answer has no page data
    EXPECT_EQ(statusBar.parts[1], unreadable);
    EXPECT_EQ(tray.tip, shop->state.accountName + "\n" + unreadable);
    EXPECT_FALSE(tray.working);
    EXPECT_EQ(pendingList.column(0), std::vector<std::string>{"3100000000000001"});
    EXPECT_EQ(ratedList.column(0), std::vector<std::string>{"3100000000000002"});
    // The failure schedule retries after one minute, then after two: at 09:31, then at 09:33.
    EXPECT_EQ(resyncTimer->interval(), 60000) << "tried again in a minute, not in 30";
    loop.advance(60000);
    EXPECT_EQ(resyncTimer->interval(), 120000);
    loop.advance(120000);  // the fourth answer is whole again
    // Read at 09:33, which is 09:00 plus 30, 1 and 2 minutes, with the next resync back on the
    // 30-minute schedule at 10:03.
    EXPECT_EQ(statusBar.parts[1],
              gbk("自动评价运行中：上次读取 09:33，下次读取 10:03，今日已评价 0 个"));
    EXPECT_TRUE(tray.working);
    // The completion message never appears in the whole run, the recovered reading included.
    EXPECT_EQ(std::count(statusBar.history.begin(), statusBar.history.end(), gbk("数据读取完成！")),
              0);
}

}  // namespace
}  // namespace tesmira
