#include "orders/deadline_lookup.h"

#include "orders/rating_schedule.h"
#include "orders/request_chain.h"
#include "pages/deal_time.h"
#include "pages/encode_form_value.h"
#include "pages/page_patterns.h"
#include "session/marketplace_exchange.h"
#include "session/page_checks.h"
#include "session/session_lapse.h"
#include "text/pattern.h"
#include "text/response_text.h"

namespace tesmira {
namespace {

constexpr int pauseAfterEachOrderMs = 1000;

}  // namespace

void sortPendingByTime(Shop& shop, int column) {
    shop.controls.pendingList.sortRows(
        column, [](std::string_view a, std::string_view b) { return compareTimes(a, b) < 0; });
}

namespace {

// A list's rows and where their deal times go.
struct ListColumns {
    OrderList& rows;
    int orderId, dealTime, daysLeft;
};

int rowsToLookUp(const ListColumns& list) {
    int toRead = 0;
    for (int i = 0; i < list.rows.rowCount(); ++i)
        toRead += list.rows.cellText(i, list.dealTime).empty();
    return toRead;
}

}  // namespace

Task<bool> lookUpDeadlines(Shop& shop) {
    Controls& c = shop.controls;
    RequestChain chain(shop, ChainKind::deadlines);
    c.refreshTimer.setInterval(0);
    c.autoRateTimer.setInterval(0);

    // The pending list's first, which automatic rating waits for; then the
    // rated list's, for the days a reply to the buyer is still possible.
    const ListColumns lists[] = {
        {c.pendingList, PendingColumn::orderId, PendingColumn::dealTime, PendingColumn::daysLeft},
        {c.ratedList, RatedColumn::orderId, RatedColumn::dealTime, RatedColumn::daysLeft},
    };
    Activity& activity = shop.state.activity;
    activity.dealTimesRead = 0;
    activity.dealTimesToRead = rowsToLookUp(lists[0]) + rowsToLookUp(lists[1]);
    for (const ListColumns& list : lists) {
        // Rows removed during a pause move the later ones up; those are taken
        // up by a later run, and indexes past the end read as empty and are
        // skipped.
        const int rowCount = list.rows.rowCount();
        for (int i = 0; i < rowCount; ++i) {
            const std::string orderId = list.rows.cellText(i, list.orderId);
            if (!list.rows.cellText(i, list.dealTime).empty() || orderId.empty()) {
                continue;
            }
            const std::string page = responseText(co_await marketplaceExchange(
                shop, RequestKind::orderDetail, "get",
                "https://" + shop.hosts.buyerTradeHost +
                    "/trade/detail/trade_order_detail.htm?biz_order_id=" +
                    encodeFormValue(orderId)));
            const auto dealTime = page.empty() ? std::nullopt : readDealTime(page);
            if (dealTime)
                pageRead(shop, PageKind::orderDetail);
            else if (!page.empty() && answeredWhole(shop))
                pageNotRead(shop, PageKind::orderDetail, orderId, page);
            if (!dealTime) {
                chain.endedEarly();
                co_await c.handlers.pause(0);  // the events that came meanwhile run first
                c.loginBrowser.navigate("https://" + shop.hosts.tradeHost +
                                        "/trade/detail/trade_item_detail.htm");
                co_return false;
            }
            // A handler that ran in the last pause may have moved the rows:
            // the time goes to the order it was fetched for.
            const int row =
                list.rows.cellText(i, list.orderId) == orderId ? i : list.rows.findRow(orderId);
            if (row >= 0) {
                list.rows.setCellText(row, list.dealTime, *dealTime);
                list.rows.setCellText(row, list.daysLeft,
                                      daysLeftText(c.clock, readTimeText(*dealTime)));
            }
            ++activity.dealTimesRead;
            co_await c.handlers.pause(pauseAfterEachOrderMs);
            if (chain.outdated())
                co_return false;  // the rows are another account's now
        }
        if (&list.rows == &c.pendingList)
            sortPendingByTime(shop, PendingColumn::dealTime);
    }
    c.refreshTimer.setInterval(120000);
    c.autoRateTimer.setInterval(autoRatePeriodMs);
    co_return true;
}

}  // namespace tesmira
