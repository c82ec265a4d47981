/*
 * Checks the status line built from a shop's shared state, and how present passes it on to the
 * status bar, the tray tip, the tray's working icon and its balloons. One table runs each state
 * through both the pure activityLine function and a full present, so the two must agree. The other
 * tests follow present across successive calls. A message said by a command stands until the state
 * changes, a progress word never hides a fault, and balloons come once on entering a state the
 * seller must act on. With several shops, the tray combines every shop's line while each shop's
 * status bar keeps its own.
 */
#include "shell/activity_line.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

// Seconds since the epoch for a local time of day on one fixed date; only the hour and minute
// reach the lines, as HH:MM, so at(9, 6) appears as 09:06.
std::int64_t at(int hour, int minute) {
    return localTimeOf(2016, 3, 1, hour, minute).secondsSinceEpoch;
}

class ActivityLine : public test::ProgramTest {
protected:
    void SetUp() override {
        startOffline();
        shop->state.accountName = gbk("星光小店");
    }
};

// Each state as the seller reads it, and whether the tray icon says the
// program is at work. Where several hold, the one the seller must act on wins.
TEST_F(ActivityLine, EachStateHasItsLineAndTheMostUrgentWins) {
    // One row per state: a label for the trace, a function that turns a freshly built state into
    // that state, the exact line expected, and whether the tray icon should show the program at
    // work.
    struct Case {
        const char* what;
        std::function<void(SharedState&)> make;
        const char* line;
        bool working;
    };
    // Marks a read already done at 08:30, which separates a re-read of a running shop, shown as
    // working, from the first reading, which is not.
    const auto readBefore = [](SharedState& s) { s.activity.lastReadAt = at(8, 30); };
    const Case cases[] = {
        {"not logged in", [](SharedState& s) { s.accountName.clear(); },
         "请登录卖家帐号，自动评价尚未开始。", false},
        {"logged in, the orders not read yet", [](SharedState&) {},
         "帐号登录成功，正在读取数据，请稍候！", false},
        {"the first reading under way",
         [](SharedState& s) {
             s.recovery.chainRunning = true;
             s.activity.soldOrdersPage = 1;
         },
         "正在读取已卖出订单（第 1 页）", false},
        {"the first reading ended early, and waits for its next try",
         [](SharedState& s) {
             // A failed resync with no earlier read: the line names the next try rather than the
             // running summary.
             s.recovery.resyncFailures = 1;
             s.activity.nextReadAt = at(9, 6);
         },
         "订单尚未读取完成，下次读取 09:06", false},
        {"running",
         [](SharedState& s) {
             s.activity.lastReadAt = at(9, 5);
             s.activity.nextReadAt = at(9, 35);
             s.activity.ratedToday = 12;
         },
         "自动评价运行中：上次读取 09:05，下次读取 09:35，今日已评价 12 个", true},
        {"paused by the seller",
         [](SharedState& s) {
             // Disabling auto-rate keeps the running line's times and count but swaps in the
             // paused prefix and an idle icon; the count shows 0 because ratedToday is left unset.
             s.autoRateEnabled = false;
             s.activity.lastReadAt = at(9, 5);
             s.activity.nextReadAt = at(9, 35);
         },
         "自动评价已暂停：上次读取 09:05，下次读取 09:35，今日已评价 0 个", false},
        {"paused, and the login lapsed",
         [&](SharedState& s) {
             readBefore(s);
             s.autoRateEnabled = false;
             // A lapsed login outranks the pause, since the seller must log in again before
             // anything else.
             s.recovery.sessionInterrupted = true;
         },
         "登录已失效，请重新登录卖家帐号，自动评价已暂停。", false},
        {"reading a page of the sold orders again",
         [&](SharedState& s) {
             readBefore(s);
             s.recovery.chainRunning = true;
             s.activity.soldOrdersPage = 3;
         },
         "正在读取已卖出订单（第 3 页）", true},
        {"reading the deal times again",
         [&](SharedState& s) {
             readBefore(s);
             s.recovery.chainRunning = true;
             s.activity.soldOrdersPage = 3;
             // Once deal times are being counted, they replace the page number in the line as
             // read/total, here 12/300.
             s.activity.dealTimesRead = 12;
             s.activity.dealTimesToRead = 300;
         },
         "正在读取评价到期时间（12/300）", true},
        {"login lapsed, during a read",
         [&](SharedState& s) {
             readBefore(s);
             s.recovery.chainRunning = true;
             s.activity.soldOrdersPage = 1;
             // A lapsed login outranks the running read and turns the working icon off.
             s.recovery.sessionInterrupted = true;
         },
         "登录已失效，请重新登录卖家帐号，自动评价已暂停。", false},
        {"a verification code asked",
         [&](SharedState& s) {
             readBefore(s);
             s.recovery.sessionInterrupted = true;
             s.activity.verificationAsked = true;
         },
         "淘宝要求输入验证码，自动评价已暂停。", false},
        {"a verification code asked at the login",
         [](SharedState& s) {
             // Without an account, a verification request gives the login's own prompt, not the
             // paused message of a logged-in shop.
             s.accountName.clear();
             s.activity.verificationAsked = true;
         },
         "请填入验证码！", false},
        {"a page that cannot be read",
         [&](SharedState& s) {
             readBefore(s);
             s.activity.unreadablePage = PageKind::soldOrders;
         },
         "无法读取已卖出订单页面，淘宝页面可能已改变。", false},
        {"a home page whose profile cannot be read, at the login",
         [](SharedState& s) {
             s.accountName.clear();
             s.activity.unreadablePage = PageKind::homePage;
         },
         "无法读取淘宝首页页面，淘宝页面可能已改变。", false},
        {"unreachable, before login too",
         [](SharedState& s) {
             s.accountName.clear();
             s.activity.unreachable = ConnectionFailure::networkDown;
             s.activity.unreachableSince = at(10, 2);
             // Being unreachable wins even with no account, and the line shows both when the
             // failure began and the next retry.
             s.activity.nextReadAt = at(10, 7);
         },
         "无法连接淘宝：网络不可用（自 10:02 起），下次重试 10:07", false},
        {"unreachable, the pane's next try before the resync",
         [](SharedState& s) {
             s.activity.unreachable = ConnectionFailure::hostNotFound;
             s.activity.unreachableSince = at(23, 59);
             // With the pane's retry at 00:01 coming before the read due at 00:29, the line shows
             // 00:01 as the next retry.
             s.activity.nextReadAt = at(0, 29);
             s.activity.paneRetryAt = at(0, 1);
         },
         "无法连接淘宝：找不到淘宝的服务器（自 23:59 起），下次重试 00:01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new state holding only the account name, so no field set by an
        // earlier row leaks into the next.
        SharedState state;
        state.accountName = gbk("星光小店");
        c.make(state);
        EXPECT_EQ(activityLine(state), gbk(c.line));
        // The state is moved into the shop so that present sees it; part 1 of the status bar
        // carries the line.
        shop->state = std::move(state);
        present(*program);
        EXPECT_EQ(statusBar.parts[1], gbk(c.line));
        EXPECT_EQ(tray.working, c.working);
        const std::string account = shop->state.accountName;
        // The tip leads with the account and a line break when there is one, and is the bare line
        // when the account was cleared.
        EXPECT_EQ(tray.tip, account.empty() ? gbk(c.line) : account + "\n" + gbk(c.line));
    }
}

// A command's own message stands until the state changes or another comes;
// a word on the work stands only while the program works as it should.
TEST_F(ActivityLine, AMessageStandsWhileTheStateItWasSaidInHolds) {
    shop->state.activity.lastReadAt = at(8, 30);
    // With nextReadAt unset, the next read is shown as --:--.
    const std::string running =
        gbk("自动评价运行中：上次读取 08:30，下次读取 --:--，今日已评价 0 个");
    present(*program);
    EXPECT_EQ(statusBar.parts[1], running);

    say(shop->state.activity, gbk("1001 复制成功"));
    present(*program);
    EXPECT_EQ(statusBar.parts[1], gbk("1001 复制成功"));
    // Only the count changed, not the state, so the message stays on the status bar while the tip
    // already carries the new count.
    shop->state.activity.ratedToday = 1;
    present(*program);
    EXPECT_EQ(statusBar.parts[1], gbk("1001 复制成功")) << "the same state, a new count";
    EXPECT_TRUE(tray.tip.ends_with(gbk("今日已评价 1 个")));

    shop->state.activity.unreadablePage = PageKind::soldOrders;
    present(*program);
    const std::string unreadable = gbk("无法读取已卖出订单页面，淘宝页面可能已改变。");
    EXPECT_EQ(statusBar.parts[1], unreadable) << "the state changed";

    // A progress word from sayProgress is not shown over a fault, but a command's message from say
    // is.
    sayProgress(shop->state.activity, gbk("已自动评价 0 个订单（09:31），2 个未确认"));
    present(*program);
    EXPECT_EQ(statusBar.parts[1], unreadable) << "a word on the work hides no fault";
    say(shop->state.activity, gbk("评价完成。"));
    present(*program);
    EXPECT_EQ(statusBar.parts[1], gbk("评价完成。")) << "the seller's own command is answered";

    // Clearing the fault brings the running line back, and with the program working normally a
    // progress word is now shown.
    shop->state.activity.unreadablePage.reset();
    present(*program);
    const std::string rated =
        gbk("自动评价运行中：上次读取 08:30，下次读取 --:--，今日已评价 1 个");
    EXPECT_EQ(statusBar.parts[1], rated);
    sayProgress(shop->state.activity, gbk("已自动评价 1 个订单（09:32）"));
    present(*program);
    EXPECT_EQ(statusBar.parts[1], gbk("已自动评价 1 个订单（09:32）"));

    // A present that finds nothing new adds no write to the status bar's history.
    const std::size_t written = statusBar.history.size();
    present(*program);
    EXPECT_EQ(statusBar.history.size(), written) << "nothing shown already is written again";
}

// A balloon comes once on entering a state the seller must act on, naming
// the account; and once at a start hidden in the tray, asking for the login.
TEST_F(ActivityLine, ABalloonComesOnEnteringAStateTheSellerMustActOn) {
    shop->state.activity.lastReadAt = at(8, 30);
    present(*program);
    EXPECT_TRUE(tray.balloons.empty());
    shop->state.recovery.sessionInterrupted = true;
    // Calling present twice in the same state checks that the balloon comes only on entering it.
    present(*program);
    present(*program);
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].title, gbk("星光小店"));
    EXPECT_EQ(tray.balloons[0].text, gbk("登录已失效，请点击此处重新登录。"));

    shop->state.recovery.sessionInterrupted = false;
    // Leaving one state the seller must act on for another brings a new balloon.
    shop->state.activity.unreadablePage = PageKind::rateForm;
    present(*program);
    ASSERT_EQ(tray.balloons.size(), 2u);
    EXPECT_EQ(tray.balloons[1].text, gbk("无法读取评价表单页面，淘宝页面可能已改变。"));

    // A blank state has no account, so the hidden-start balloon is titled with the program's name
    // and the tip is the bare line.
    shop->state = SharedState{};
    program->startedHidden = true;
    present(*program);
    present(*program);
    ASSERT_EQ(tray.balloons.size(), 3u);
    EXPECT_EQ(tray.balloons[2].title, "Tesmira");
    EXPECT_EQ(tray.balloons[2].text, gbk("请登录卖家帐号，自动评价尚未开始。"));
    EXPECT_EQ(tray.tip, gbk("请登录卖家帐号，自动评价尚未开始。"));
}

// Several shops: the tip gives each its line, the icon is greyed while any
// cannot rate, a balloon names its shop, and a start hidden in the tray names
// the shops whose logins it waits for.
TEST_F(ActivityLine, SeveralShopsEachHaveTheirLineAndTheirBalloons) {
    // Builds a second shop with its own order lists, status bar, timers, queue, cookie store and
    // log, but sharing the tray, clipboard, window and the other controls with the first, so the
    // one tray shows both shops.
    test::MemoryOrderList pending{4}, rated{3};
    test::MemoryStatusBar status;
    test::MemoryTimer timer(loop, [] {});
    test::MemoryPane pane(loop, cookies, {});
    HandlerQueue queue(loop);
    test::MemoryLog secondLog;
    CookieStore secondCookies;
    Shop second{.state = {},
                .hosts = shop->hosts,
                .settingsDirectory = settings.path(),
                .cookies = secondCookies,
                .controls = Controls{pending, rated, status, timer, timer, timer, timer, pane,
                                     popup, confirmation, clipboard, tray, queue, window, pictures,
                                     loop.clock, journal, secondLog},
                .number = 2,
                .program = program.get()};
    program->shops.push_back(&second);
    shop->state.activity.lastReadAt = at(8, 30);
    // The second shop only waits for a login. Its tip line shows the awaited name marked as not
    // logged in, and the hidden-start balloon lists that name after the login prompt.
    second.state.awaitedAccount = gbk("隔壁小铺");
    program->startedHidden = true;
    present(*program);
    EXPECT_EQ(tray.tip,
              gbk("星光小店：自动评价运行中：上次读取 08:30，下次读取 --:--，今日已评价 0 个\n"
                  "隔壁小铺 未登录：请登录卖家帐号，自动评价尚未开始。"));
    EXPECT_FALSE(tray.working) << "one shop cannot rate";
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].text, gbk("请登录卖家帐号，自动评价尚未开始。待登录：隔壁小铺"));
    EXPECT_EQ(status.parts[1], gbk("请登录卖家帐号，自动评价尚未开始。"));
    // Each shop's own status bar shows only its own line, while the tray tip and icon combine
    // both.
    EXPECT_EQ(statusBar.parts[1],
              gbk("自动评价运行中：上次读取 08:30，下次读取 --:--，今日已评价 0 个"));

    // Logging in the second shop and giving it a read lets both shops rate, so the icon turns to
    // working.
    second.state.accountName = gbk("隔壁小铺");
    second.state.activity.lastReadAt = at(8, 40);
    present(*program);
    EXPECT_TRUE(tray.working) << "both rate";
    second.state.recovery.sessionInterrupted = true;
    present(*program);
    ASSERT_EQ(tray.balloons.size(), 2u);
    EXPECT_EQ(tray.balloons[1].title, gbk("隔壁小铺")) << "the balloon names the shop";
    EXPECT_FALSE(tray.working);
    EXPECT_TRUE(tray.tip.starts_with(gbk("星光小店：自动评价运行中"))) << "the other shop runs on";
    // second lives on this test's stack, so its pointer is taken out of the program's list before
    // it goes out of scope.
    program->shops.pop_back();
}

}  // namespace
}  // namespace tesmira
