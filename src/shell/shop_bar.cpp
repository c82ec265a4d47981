#include "shell/shop_bar.h"

#include "journal/rating_days.h"
#include "shell/activity_line.h"
#include "shell/listed_orders.h"

namespace tesmira {

ShopBarEntry shopBarEntry(const Shop& shop) {
    // Every listed order, the hand-rated buyers' too: the seller's to rate today.
    const ListedOrders listed = listedOrdersOf(shop, false);
    const DueOrders due =
        ordersByDueDay(listed.dealTimes, shop.controls.clock.now(), shop.state.autoRateDays);
    return {shopLabel(shop), activityKind(shop.state), due.days.front().orders};
}

}  // namespace tesmira
