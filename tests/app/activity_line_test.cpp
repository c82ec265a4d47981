/*
 * Tests activityLine and showActivity on a program fixture started offline. The first test walks a
 * table of SharedState variations and checks the GBK line, the tray's working flag and a tooltip
 * built from the account name and the line. The second test checks when showActivity overwrites
 * the status bar's part 1, and that it writes nothing when the line is unchanged.
 */
#include "shell/activity_line.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

// The lines show only hour and minute, so every case uses the same fixed day.
std::int64_t at(int hour, int minute) {
    return localTimeOf(2016, 3, 1, hour, minute).secondsSinceEpoch;
}

class ActivityLine : public test::ProgramTest {
protected:
    void SetUp() override {
        startOffline();
        // Every case starts with an account set, so "not logged in" has to clear it.
        program->state.accountName = gbk("星光小店");
    }
};

// Each state as the seller reads it, and whether the tray icon says the
// program is at work. Where several hold, the one the seller must act on wins.
TEST_F(ActivityLine, EachStateHasItsLineAndTheMostUrgentWins) {
    struct Case {
        const char* what;
        std::function<void(SharedState&)> make;
        const char* line;
        bool working;
    };
    // Several cases set more than one condition to check precedence. A lapsed login beats a pause
    // and a running read, a verification code beats the plain lapsed-login line, and an
    // unreachable marketplace is shown even with no account.
    const Case cases[] = {
        {"not logged in", [](SharedState& s) { s.accountName.clear(); },
         "请登录卖家帐号，自动评价尚未开始。", false},
        {"running, never read", [](SharedState&) {},
         "自动评价运行中：上次读取 --:--，下次读取 --:--，今日已评价 0 个", true},
        {"running",
         [](SharedState& s) {
             s.activity.lastReadAt = at(9, 5);
             s.activity.nextReadAt = at(9, 35);
             s.activity.ratedToday = 12;
         },
         "自动评价运行中：上次读取 09:05，下次读取 09:35，今日已评价 12 个", true},
        {"paused by the seller",
         [](SharedState& s) {
             s.autoRateEnabled = false;
             s.activity.lastReadAt = at(9, 5);
             s.activity.nextReadAt = at(9, 35);
         },
         "自动评价已暂停：上次读取 09:05，下次读取 09:35，今日已评价 0 个", false},
        {"paused, and the login lapsed",
         [](SharedState& s) {
             s.autoRateEnabled = false;
             s.recovery.sessionInterrupted = true;
         },
         "登录已失效，请重新登录卖家帐号，自动评价已暂停。", false},
        {"reading a page of the sold orders",
         [](SharedState& s) {
             s.recovery.chainRunning = true;
             s.activity.soldOrdersPage = 3;
         },
         "正在读取已卖出订单（第 3 页）", true},
        {"reading the deal times",
         [](SharedState& s) {
             s.recovery.chainRunning = true;
             s.activity.soldOrdersPage = 3;
             s.activity.dealTimesRead = 12;
             s.activity.dealTimesToRead = 300;
         },
         "正在读取评价到期时间（12/300）", true},
        {"login lapsed, during a read",
         [](SharedState& s) {
             s.recovery.chainRunning = true;
             s.activity.soldOrdersPage = 1;
             s.recovery.sessionInterrupted = true;
         },
         "登录已失效，请重新登录卖家帐号，自动评价已暂停。", false},
        {"a verification code asked",
         [](SharedState& s) {
             s.recovery.sessionInterrupted = true;
             s.activity.verificationAsked = true;
         },
         "淘宝要求输入验证码，自动评价已暂停。", false},
        {"a page that cannot be read",
         [](SharedState& s) { s.activity.unreadablePage = PageKind::soldOrders; },
         "无法读取已卖出订单页面，淘宝页面可能已改变。", false},
        {"unreachable, before login too",
         [](SharedState& s) {
             s.accountName.clear();
             s.recovery.sessionInterrupted = true;
             s.activity.unreachable = ConnectionFailure::networkDown;
             s.activity.unreachableSince = at(10, 2);
             s.activity.nextReadAt = at(10, 7);
         },
         "无法连接淘宝：网络不可用（自 10:02 起），下次重试 10:07", false},
        {"unreachable, the pane's next try before the resync",
         [](SharedState& s) {
             s.activity.unreachable = ConnectionFailure::hostNotFound;
             s.activity.unreachableSince = at(23, 59);
             s.activity.nextReadAt = at(0, 29);
             // The next read is 00:29 and the pane retry is 00:01. The expected line names 00:01.
             s.activity.paneRetryAt = at(0, 1);
         },
         "无法连接淘宝：找不到淘宝的服务器（自 23:59 起），下次重试 00:01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh state, so no flag carries over from the case before. The account
        // is set before make, so a case can clear it.
        SharedState state;
        state.accountName = gbk("星光小店");
        c.make(state);
        // The line is checked on the state alone, before the state is moved into the program.
        EXPECT_EQ(activityLine(state), gbk(c.line));
        program->state = std::move(state);
        showActivity(*program);
        EXPECT_EQ(tray.working, c.working);
        const std::string account = program->state.accountName;
        // With no account the tip is only the line. Otherwise it is the account name, a newline,
        // then the line.
        EXPECT_EQ(tray.tip, account.empty() ? gbk(c.line) : account + "\n" + gbk(c.line));
    }
}

// A command's own message stands until the state changes; a progress text
// that only held while something was read gives way at once.
TEST_F(ActivityLine, TheStatusBarTakesTheLineOnlyOverWhatIsStale) {
    const std::string running =
        gbk("自动评价运行中：上次读取 --:--，下次读取 --:--，今日已评价 0 个");
    // A login progress message counts as stale, so the running line replaces it.
    statusBar.setText(1, gbk("帐号登录成功，正在读取数据，请稍候！"));
    showActivity(*program);
    EXPECT_EQ(statusBar.parts[1], running);

    // A command's message, then a change to the count alone: the state is the same, so the message
    // stays, while the tray tip already shows the new count.
    statusBar.setText(1, gbk("1001 复制成功"));
    program->state.activity.ratedToday = 1;
    showActivity(*program);
    EXPECT_EQ(statusBar.parts[1], gbk("1001 复制成功")) << "the same state, a new count";
    EXPECT_TRUE(tray.tip.ends_with(gbk("今日已评价 1 个")));

    // A lapsed session is a new state, so it replaces even the command's message.
    program->state.recovery.sessionInterrupted = true;
    showActivity(*program);
    EXPECT_EQ(statusBar.parts[1], gbk("登录已失效，请重新登录卖家帐号，自动评价已暂停。"));

    // A second call with nothing changed must add no entry to the history.
    const std::size_t written = statusBar.history.size();
    showActivity(*program);
    EXPECT_EQ(statusBar.history.size(), written) << "a line shown already is not written again";
}

}  // namespace
}  // namespace tesmira
