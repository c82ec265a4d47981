// A marketplace out of reach, from the pane and from the program's own
// requests: the seller is told why and when the next try comes, the pane
// tries again on a lengthening rhythm, and all goes on once it answers.

#include "session/reachability.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "demo_scenario.h"
#include "orders/resync.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

std::size_t linesWith(const std::deque<std::string>& lines, std::string_view part) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.find(part) != std::string::npos;
    }));
}

class Reachability : public test::ProgramTest {};

TEST(PaneRetry, WaitsLongerAfterEachFailureUpToFiveMinutes) {
    const int expected[] = {10000, 30000, 60000, 120000, 300000, 300000, 300000};
    for (int failures = 1; failures <= 7; ++failures)
        EXPECT_EQ(paneRetryDelayMs(failures), expected[failures - 1]) << failures;
}

TEST(UnreachablePage, NamesTheCauseAndLeadsBackToTheAddressEscaped) {
    Activity activity;
    activity.unreachable = ConnectionFailure::networkDown;
    activity.paneRetryAt = localTimeOf(2026, 12, 11, 9, 0, 40).secondsSinceEpoch;
    activity.failedAddress = "https://i.market/x?a=1&b=\"><script>alert(1)</script>";
    const std::string page = unreachablePage(activity);
    EXPECT_NE(page.find(gbk("无法连接淘宝：网络不可用")), std::string::npos);
    EXPECT_NE(page.find(gbk("将于 09:00:40 自动重试。")), std::string::npos);
    EXPECT_NE(page.find("href=\"https://i.market/x?a=1&amp;b=&quot;&gt;&lt;script&gt;"),
              std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
}

TEST_F(Reachability, APaneThatCannotLoadShowsWhyTriesAgainAndLoadsTheLoginOnceItCan) {
    start(marketsim::demoScenario(3));
    const int port = marketplace->port(), httpPort = marketplace->httpPort();
    marketplace->stop();
    pane->navigate("https://" + shop->hosts.homeHost + "/my_taobao.htm");
    loop.runEvents();
    EXPECT_NE(pane->shownPage.find(gbk("无法连接淘宝：连接被拒绝")), std::string::npos);
    EXPECT_EQ(paneRetryTimer->interval(), 10000);
    EXPECT_EQ(statusBar.parts[1], gbk("无法连接淘宝：连接被拒绝（自 09:00 起），下次重试 09:00"));
    EXPECT_FALSE(tray.working);

    loop.advance(10000);  // the retries, to a marketplace still closed
    EXPECT_EQ(paneRetryTimer->interval(), 30000);
    loop.advance(30000);
    EXPECT_EQ(paneRetryTimer->interval(), 60000) << "the schedule goes on across the retries";
    EXPECT_EQ(statusBar.parts[1], gbk("无法连接淘宝：连接被拒绝（自 09:00 起），下次重试 09:01"))
        << "since the first failure";
    EXPECT_TRUE(pane->visible) << "the page that says why stays before the seller";
    EXPECT_NE(pane->shownPage.find(gbk("将于 09:01:40 自动重试。")), std::string::npos);
    EXPECT_EQ(std::count(statusBar.history.begin(), statusBar.history.end(),
                         gbk("帐号登录成功，正在读取数据，请稍候！")),
              0)
        << "nobody logged in";
    EXPECT_FALSE(pendingList.visible());
    EXPECT_EQ(linesWith(log.lines, "marketplace unreachable"), 1u) << "once, not at each try";

    ASSERT_TRUE(marketplace->start(port, httpPort));
    handle(handlerOf([this] { networkBack(*shop); }));  // the system's word: no waiting
    EXPECT_EQ(statusBar.parts[1], gbk("请登录卖家帐号，自动评价尚未开始。"));
    EXPECT_NE(pane->html.find("J_StaticForm"), std::string::npos) << "the login form";
    EXPECT_EQ(paneRetryTimer->interval(), 0);
    EXPECT_FALSE(shop->state.activity.unreachable);
    EXPECT_EQ(tray.tip, gbk("请登录卖家帐号，自动评价尚未开始。"));
    EXPECT_EQ(linesWith(log.lines, "marketplace reachable again"), 1u);

    logInThroughThePane();
    EXPECT_FALSE(shop->state.accountName.empty());
}

// A try whose load reports neither a page nor a failure (another load of the
// pane took its place) still has the next try due: the retries never stop
// while the marketplace has not answered.
TEST_F(Reachability, ARetryWhoseLoadReportsNothingKeepsTheNextTryDue) {
    start(marketsim::demoScenario(3));
    marketplace->stop();
    pane->navigate("https://" + shop->hosts.homeHost + "/my_taobao.htm");
    loop.runEvents();
    ASSERT_EQ(paneRetryTimer->interval(), 10000);
    paneRetryTick(*shop);  // its load not run yet, as if it never ended
    EXPECT_EQ(paneRetryTimer->interval(), 30000);
    EXPECT_EQ(pane->navigations.back(), "https://" + shop->hosts.homeHost + "/my_taobao.htm");
    loop.runEvents();  // the load fails after all: the same schedule
    EXPECT_EQ(paneRetryTimer->interval(), 30000);
    EXPECT_EQ(shop->state.activity.paneRetries, 2);
}

// Behind a running session the pane's page stays behind the lists: the
// state line and the tray say what is wrong.
TEST_F(Reachability, ARunningSessionCutOffKeepsItsListsInFrontAndSaysWhy) {
    start(marketsim::demoScenario(3));
    logInThroughThePane();
    const int port = marketplace->port(), httpPort = marketplace->httpPort();
    ASSERT_TRUE(tray.working);
    marketplace->stop();
    handle([this] { return resyncTick(*shop); });
    ASSERT_EQ(shop->state.activity.unreachable, std::optional(ConnectionFailure::refused));
    EXPECT_NE(tray.tip.find(gbk("无法连接淘宝：连接被拒绝")), std::string::npos);
    EXPECT_FALSE(tray.working);
    EXPECT_TRUE(pane->shownPage.empty());
    EXPECT_FALSE(pane->visible);

    // The marketplace back, without the sessions it had: the seller logs in again.
    ASSERT_TRUE(marketplace->start(port, httpPort));
    loop.advance(70000);
    EXPECT_FALSE(shop->state.activity.unreachable);
    EXPECT_EQ(linesWith(log.lines, "marketplace reachable again"), 1u);
    logInThroughThePane();
    EXPECT_TRUE(tray.working);
}

// One lost answer is no outage; three in a row are, until one comes again.
TEST_F(Reachability, TheProgramsOwnRequestsUnansweredThriceMakeTheMarketplaceUnreachable) {
    startOffline();
    shop->state.accountName = gbk("星光小店");
    shop->state.activity.lastReadAt = startTime().secondsSinceEpoch;
    const auto unanswered = [this] {
        handle(handlerOf([this] { exchangeUnanswered(*shop, ConnectionFailure::timedOut); }));
    };
    const auto answered = [this] { handle(handlerOf([this] { marketplaceAnswered(*shop); })); };
    for (int i = 1; i <= 2; ++i)
        unanswered();
    answered();
    for (int i = 1; i <= 2; ++i)
        unanswered();
    EXPECT_FALSE(shop->state.activity.unreachable) << "an answer between broke the row";
    unanswered();
    EXPECT_EQ(shop->state.activity.unreachable, std::optional(ConnectionFailure::timedOut));
    EXPECT_NE(tray.tip.find(gbk("无法连接淘宝：连接超时")), std::string::npos);
    answered();
    EXPECT_FALSE(shop->state.activity.unreachable);
    EXPECT_NE(tray.tip.find(gbk("自动评价运行中")), std::string::npos);
}

}  // namespace
}  // namespace tesmira
