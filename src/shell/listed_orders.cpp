/*
 * Gathers the deal times already looked up in a shop's pending list, read from the list control's
 * cells, with the account converted to UTF-8 and the threshold.
 */
#include "shell/listed_orders.h"

#include "orders/rating_schedule.h"
#include "text/gbk_conversion.h"

namespace tesmira {

ListedOrders listedOrdersOf(const Shop& shop, bool automaticOnly) {
    ListedOrders listed;
    listed.account = utf8FromGbkReplacing(shop.state.accountName);
    // A paused shop reports a threshold of 0.
    listed.autoRateDays = shop.state.autoRateEnabled ? shop.state.autoRateDays : 0;
    const OrderList& pending = shop.controls.pendingList;
    for (int row = 0; row < pending.rowCount(); ++row) {
        const std::string dealTime = pending.cellText(row, PendingColumn::dealTime);
        if (dealTime.empty())
            continue;  // not looked up yet: it counts on no day
        // With automaticOnly, rows of buyers rated by hand are skipped.
        if (automaticOnly &&
            ratedByHandOnly(shop.state, pending.cellText(row, PendingColumn::buyerName)))
            continue;
        listed.dealTimes.push_back(readTimeText(dealTime));
    }
    return listed;
}

}  // namespace tesmira
