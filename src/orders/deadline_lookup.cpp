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

Task<bool> lookUpDeadlines(Shop& shop) {
    Controls& c = shop.controls;
    RequestChain chain(shop, ChainKind::deadlines);
    c.refreshTimer.setInterval(0);
    c.autoRateTimer.setInterval(0);

    // Rows removed during a pause move the later ones up; those are taken up
    // by a later run, and indexes past the end read as empty and are skipped.
    const int rowCount = c.pendingList.rowCount();
    Activity& activity = shop.state.activity;
    activity.dealTimesRead = 0;
    activity.dealTimesToRead = 0;
    for (int i = 0; i < rowCount; ++i)
        activity.dealTimesToRead += c.pendingList.cellText(i, PendingColumn::dealTime).empty();
    for (int i = 0; i < rowCount; ++i) {
        const std::string orderId = c.pendingList.cellText(i, PendingColumn::orderId);
        if (!c.pendingList.cellText(i, PendingColumn::dealTime).empty() || orderId.empty()) {
            continue;
        }
        const std::string page = responseText(co_await marketplaceExchange(
            shop, RequestKind::orderDetail, "get",
            "https://" + shop.hosts.buyerTradeHost +
                "/trade/detail/trade_order_detail.htm?biz_order_id=" + encodeFormValue(orderId)));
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
        // A handler that ran in the last pause may have moved the rows: the
        // time goes to the order it was fetched for.
        const int row = c.pendingList.cellText(i, PendingColumn::orderId) == orderId
                            ? i
                            : c.pendingList.findRow(orderId);
        if (row >= 0) {
            c.pendingList.setCellText(row, PendingColumn::dealTime, *dealTime);
            c.pendingList.setCellText(row, PendingColumn::daysLeft,
                                      daysLeftText(c.clock, readTimeText(*dealTime)));
        }
        ++activity.dealTimesRead;
        co_await c.handlers.pause(pauseAfterEachOrderMs);
        if (chain.outdated())
            co_return false;  // the rows are another account's now
    }
    sortPendingByTime(shop, PendingColumn::dealTime);
    c.refreshTimer.setInterval(120000);
    c.autoRateTimer.setInterval(autoRatePeriodMs);
    co_return true;
}

}  // namespace tesmira
