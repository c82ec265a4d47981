// What the shop bar shows of a shop: its name (or the account it waits for),
// the state its line tells, and the listed orders whose period ends today.

#include "shell/shop_bar.h"

#include <gtest/gtest.h>

#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

class ShopBar : public test::ProgramTest {
protected:
    void SetUp() override { startOffline(); }

    // A row of the pending list dealt at `dealt`, or not looked up yet.
    void listOrder(const std::string& id, std::optional<LocalTime> dealt) {
        const int row = pendingList.insertRow(pendingList.rowCount(), id);
        if (dealt)
            pendingList.setCellText(row, PendingColumn::dealTime, timeText(*dealt));
    }
};

TEST_F(ShopBar, TheLabelNamesTheShopBeforeItsLoginAndAfter) {
    shop->number = 3;
    EXPECT_EQ(shopBarEntry(*shop).label, gbk("店铺 3 未登录"));
    EXPECT_EQ(shopBarEntry(*shop).kind, ActivityKind::notLoggedIn);
    shop->state.awaitedAccount = gbk("月光小铺");
    EXPECT_EQ(shopBarEntry(*shop).label, gbk("月光小铺 未登录"));
    shop->state.accountName = gbk("星光小店");
    EXPECT_EQ(shopBarEntry(*shop).label, gbk("星光小店"));
}

// Now is 2026-12-11 09:00; a period lasts 15 days from the deal.
TEST_F(ShopBar, OrdersDueTodayAreThoseWhosePeriodEndsBeforeMidnight) {
    listOrder("1001", localTimeOf(2026, 11, 26, 9, 30));   // ends today 09:30
    listOrder("1002", localTimeOf(2026, 11, 26, 23, 59));  // ends today 23:59
    listOrder("1003", localTimeOf(2026, 11, 27, 0, 0));    // ends tomorrow
    listOrder("1004", std::nullopt);                       // deal time not read yet
    listOrder("1005", localTimeOf(2026, 12, 10, 9, 0));    // far from its end
    EXPECT_EQ(shopBarEntry(*shop).dueToday, 2);
    pendingList.deleteRow(0);
    EXPECT_EQ(shopBarEntry(*shop).dueToday, 1) << "a rated order leaves the count";
    loop.clock.advanceSeconds(15 * 3600);  // 2026-12-12 00:00
    EXPECT_EQ(shopBarEntry(*shop).dueToday, 1) << "at midnight the next day's are today's";
}

}  // namespace
}  // namespace tesmira
