/*
 * Tests lookUpDeadlines over the pending list, whose column 2 holds each order's deal time. Rows
 * that already carry a time in that column are sorted earliest first, with no request and no
 * pause, and then both timers restart. A row with an empty time needs a request. Offline, that
 * request fails at its row, the pane goes to a trade detail page and the rating tick is left at 0.
 */
#include "orders/deadline_lookup.h"

#include <gtest/gtest.h>

#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

class DeadlineLookup : public test::ProgramTest {};

TEST_F(DeadlineLookup, RowsThatHaveTheirTimesCostNoRequestAndAreSorted) {
    startOffline();  // no request object: any request would fail the lookup
    shop->state.accountName = gbk("星光小店");
    const std::pair<const char*, const char*> rows[] = {
        {"1", "2016-03-01 12:30:45"}, {"2", "2016-02-28 08:00:00"}, {"3", "not a time"}};
    // Row "3" holds unreadable text yet sorts first, because unreadable text counts as earlier
    // than any real date.
    for (const auto& [id, time] : rows) {
        const int row = pendingList.insertRow(pendingList.rowCount(), id);
        pendingList.setCellText(row, 2, time);
    }
    finish(lookUpDeadlines(*shop));
    EXPECT_EQ(pendingList.column(0), (std::vector<std::string>{"3", "2", "1"}))
        << "the earliest first";
    EXPECT_TRUE(loop.pauses.empty());
    EXPECT_EQ(statusBar.parts[1], gbk("帐号登录成功，正在读取数据，请稍候！"))
        << "the deal times alone are no reading of the orders";
    // Each timer is set first to 0 and then to its period: 120000 ms for the refresh and 60000 ms
    // for the rating tick.
    EXPECT_EQ(refreshTimer->intervalsSet, (std::vector<int>{0, 120000}));
    EXPECT_EQ(autoRateTimer->intervalsSet, (std::vector<int>{0, 60000}));
}

TEST_F(DeadlineLookup, AFailedRequestStopsAtItsRowAndSendsThePaneToATradePage) {
    startOffline();
    shop->state.accountName = gbk("星光小店");
    pendingList.insertRow(0, "1");
    pendingList.insertRow(1, "2");
    pendingList.setCellText(0, 2, "2016-03-01 12:30:45");
    finish(lookUpDeadlines(*shop));
    // Row 1 has no time, so the lookup must ask for it. Offline, that request fails and the cell
    // stays empty.
    EXPECT_TRUE(pendingList.cellText(1, 2).empty());
    EXPECT_EQ(
        pane->navigations,
        std::vector<std::string>{"https://trade.taobao.com/trade/detail/trade_item_detail.htm"});
    // The progress counts only rows that need a request. Just row 1 lacked a time, so the total is
    // 1, and the failure came with 0 done.
    EXPECT_NE(std::find(statusBar.history.begin(), statusBar.history.end(),
                        gbk("正在读取评价到期时间（0/1）")),
              statusBar.history.end());
    EXPECT_EQ(statusBar.parts[1], gbk("订单尚未读取完成，下次读取 09:01"))
        << "nothing is read any more: the line says when the next try comes";
    // After the failure the rating tick stays at 0 instead of going back to its 60000 ms period.
    EXPECT_EQ(autoRateTimer->interval(), 0);
}

}  // namespace
}  // namespace tesmira
