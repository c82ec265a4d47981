#include "shell/shop_bar.h"

#include <vector>

#include "journal/rating_days.h"
#include "shell/activity_line.h"

namespace tesmira {

ShopBarEntry shopBarEntry(const Shop& shop) {
    // The pending list holds the orders automatic rating may still take;
    // a row whose deal time is not looked up yet counts on no day.
    const OrderList& pending = shop.controls.pendingList;
    std::vector<LocalTime> dealTimes;
    for (int row = 0; row < pending.rowCount(); ++row) {
        const std::string dealTime = pending.cellText(row, PendingColumn::dealTime);
        if (!dealTime.empty())
            dealTimes.push_back(readTimeText(dealTime));
    }
    const DueOrders due =
        ordersByDueDay(dealTimes, shop.controls.clock.now(), shop.state.autoRateDays);
    return {shopLabel(shop), activityKind(shop.state), due.days.front().orders};
}

}  // namespace tesmira
