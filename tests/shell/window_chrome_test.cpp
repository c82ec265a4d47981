#include "shell/window_chrome.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/lifecycle.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

class WindowChrome : public test::ProgramTest {
protected:
    void SetUp() override {
        startOffline();
        for (const char* id : {"1001", "1002", "1003"})
            pendingList.insertRow(pendingList.rowCount(), id);
        for (const char* id : {"2001", "2002"})
            ratedList.insertRow(ratedList.rowCount(), id);
    }
};

// Before login too: the pane may be waiting for a marketplace out of reach.
TEST_F(WindowChrome, TheWindowHidesIntoTheTrayBeforeLoginAndAfter) {
    minimizeToTray(*shop);
    EXPECT_FALSE(window.visible);
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].title, "Tesmira");
    restoreFromTray(*shop);
    EXPECT_TRUE(window.visible);
    tray.balloons.clear();

    shop->state.accountName = gbk("店主");
    minimizeToTray(*shop);
    EXPECT_FALSE(window.visible);
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].title, gbk("店主"));
    EXPECT_EQ(tray.balloons[0].text, gbk("软件已经缩小到这里了，要使用时请点击此处打开！"));
    EXPECT_EQ(tray.balloons[0].milliseconds, 3000);
    restoreFromTray(*shop);
    restoreFromTray(*shop);
    EXPECT_TRUE(window.visible);
}

// A desktop without a notification area: the window goes to the taskbar,
// where the seller can reach it, and no balloon points to a tray that is not
// there; once a tray appears, it takes over.
TEST_F(WindowChrome, WithoutATrayTheWindowGoesToTheTaskbar) {
    shop->state.accountName = gbk("店主");
    tray.present = false;
    minimizeToTray(*shop);
    EXPECT_TRUE(window.visible);
    EXPECT_TRUE(window.minimized);
    EXPECT_TRUE(tray.balloons.empty());
    restoreFromTray(*shop);
    EXPECT_FALSE(window.minimized);

    tray.present = true;
    minimizeToTray(*shop);
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(window.minimized);
    EXPECT_EQ(tray.balloons.size(), 1u);
}

TEST_F(WindowChrome, TheOrderMenuOpensOnlyOverSelectedRowsAndKeepsThem) {
    EXPECT_FALSE(openMenuOver(ListRole::rated));
    EXPECT_TRUE(shop->state.activeListName.empty());
    ratedList.select({1});
    const auto overRated = openMenuOver(ListRole::rated);
    ASSERT_TRUE(overRated);
    EXPECT_EQ(shop->state.activeListName, gbk("超级列表2"));
    pendingList.select({0, 2});
    const auto overPending = openMenuOver(ListRole::pending);
    ASSERT_TRUE(overPending);
    EXPECT_EQ(shop->state.activeListName, gbk("超级列表1"));
    // What each menu acts on is what was selected when it opened.
    pendingList.select({1});
    EXPECT_EQ(overRated->list, ListRole::rated);
    EXPECT_EQ(overRated->orderIds, std::vector<std::string>{"2002"});
    EXPECT_EQ(overPending->orderIds, (std::vector<std::string>{"1001", "1003"}));
}

// The menu's buyer-list item carries the buyers it opened over and what it
// said: an order rated before the command's turn still puts its buyer on the
// list, and 移出 never adds.
TEST_F(WindowChrome, TheBuyerListItemActsOnTheBuyersItOpenedOverAsItSaid) {
    shop->state.accountName = gbk("店主");
    pendingList.setCellText(0, PendingColumn::buyerName, gbk("老赖"));
    pendingList.select({0});
    const auto target = openMenuOver(ListRole::pending);
    ASSERT_TRUE(target);
    ASSERT_EQ(target->buyerNames.size(), 1u);
    const std::string buyer = target->buyerNames.front();
    pendingList.deleteRow(0);  // rated meanwhile
    handle(handlerOf([&] { switchRatedByHandOnly(*shop, *target, true); }));
    EXPECT_EQ(shop->state.handRatedBuyers, std::set<std::string>{buyer});
    EXPECT_EQ(statusBar.parts[1], gbk("已加入不自动评价名单：1 位买家"));
    handle(handlerOf([&] { switchRatedByHandOnly(*shop, *target, true); }));
    EXPECT_EQ(shop->state.handRatedBuyers, std::set<std::string>{buyer}) << "still on it";
    handle(handlerOf([&] { switchRatedByHandOnly(*shop, *target, false); }));
    EXPECT_TRUE(shop->state.handRatedBuyers.empty());
}

TEST_F(WindowChrome, CopyingTakesTheCurrentRowOfTheListTheMenuWasOpenedOver) {
    struct Case {
        const char* name;
        std::vector<int> pendingSelection, ratedSelection;
        ListRole menuOver;
        std::string copied;
    };
    const Case cases[] = {
        {"one pending row", {1}, {}, ListRole::pending, "1002"},
        {"one rated row, none pending", {}, {1}, ListRole::rated, "2002"},
        {"one rated row, two pending", {0, 2}, {0}, ListRole::rated, "2001"},
        {"two pending rows", {0, 2}, {}, ListRole::pending, ""},
    };
    const std::string line = statusBar.parts[1];
    for (const Case& c : cases) {
        clipboard.text.clear();
        shop->state.activity.message.reset();
        pendingList.select(c.pendingSelection);
        ratedList.select(c.ratedSelection);
        const auto target = openMenuOver(c.menuOver);
        ASSERT_TRUE(target) << c.name;
        handle(handlerOf([&] { copyOrderNumber(*shop, *target); }));
        EXPECT_EQ(clipboard.text, c.copied) << c.name;
        EXPECT_EQ(statusBar.parts[1], c.copied.empty() ? line : c.copied + gbk(" 复制成功"))
            << c.name;
    }
}

// Started hidden by the desktop's autostart: the seller learns that nothing
// is rated until they log in, once, and the tip says so until the session.
TEST_F(WindowChrome, AHiddenStartAsksForTheLoginOnceAndTheTipKeepsSaying) {
    window.visible = false;
    handle(handlerOf([this] { startedHidden(*program); }));
    ASSERT_EQ(tray.balloons.size(), 1u);
    EXPECT_EQ(tray.balloons[0].text, gbk("请登录卖家帐号，自动评价尚未开始。"));
    EXPECT_EQ(tray.tip, gbk("请登录卖家帐号，自动评价尚未开始。"));
    restoreFromTray(*shop);  // the balloon's or the icon's click
    EXPECT_TRUE(window.visible);

    shop->state.accountName = gbk("店主");
    handle(handlerOf([this] { startedHidden(*program); }));
    EXPECT_EQ(tray.balloons.size(), 1u) << "a session under way: nothing to ask";
}

TEST_F(WindowChrome, ThePopupShowsItsAddressAndEmptiesItWhenClosed) {
    test::MemoryPane popupBrowser(loop, cookies, {});
    shop->state.popupAddress = "https://rate.taobao.com/myRate.htm";
    onPopupWindowCreated(*shop, popupBrowser);
    EXPECT_EQ(popupBrowser.navigations,
              std::vector<std::string>{"https://rate.taobao.com/myRate.htm"});
    onPopupWindowDestroyed(*shop);
    EXPECT_TRUE(shop->state.popupAddress.empty());
}

}  // namespace
}  // namespace tesmira
