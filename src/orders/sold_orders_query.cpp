#include "orders/sold_orders_query.h"

#include <limits>

#include "net/request_headers.h"
#include "orders/deadline_lookup.h"
#include "orders/rating_schedule.h"
#include "orders/request_chain.h"
#include "pages/sold_orders_page.h"
#include "session/marketplace_exchange.h"
#include "session/page_checks.h"
#include "session/session_lapse.h"
#include "text/decimal_text.h"
#include "text/gbk_conversion.h"
#include "text/gbk_texts.h"

namespace tesmira {

Task<QueryStep> querySoldOrdersPage(Shop& shop, int& pageNumber) {
    Controls& c = shop.controls;
    c.autoRateTimer.setInterval(0);
    c.refreshTimer.setInterval(0);
    shop.state.activity.soldOrdersPage = pageNumber;
    const std::string answer = co_await marketplaceExchange(
        shop, RequestKind::soldOrders, "POST",
        "https://" + shop.hosts.tradeHost +
            "/trade/itemlist/list_sold_items.htm?commentStatus=I_HAS_NOT_COMMENT",
        soldOrdersQueryHeaders(), soldOrdersQueryBody(pageNumber, shop.state.sellerNumId));
    if (answer.empty()) {
        c.loginBrowser.raise();
        c.loginBrowser.navigate("https://" + shop.hosts.tradeHost +
                                "/trade/itemlist/list_sold_items.htm");
        co_return QueryStep::endedEarly;
    }
    c.loginBrowser.lower();

    // An answer without its page data is a failed reading, not a page of no
    // orders: it is tried again on the failure schedule, and the lists keep
    // what they hold.
    const auto page = readSoldOrdersPage(answer);
    if (page)
        pageRead(shop, PageKind::soldOrders);
    else if (answeredWhole(shop))
        pageNotRead(shop, PageKind::soldOrders, "", answer);
    if (!page) {
        co_return QueryStep::endedEarly;
    }
    int notOrderNumbers = 0;
    for (const SoldOrderRow& listed : page->rows) {
        if (!isOrderNumber(listed.orderId)) {
            ++notOrderNumbers;
            continue;
        }
        SoldOrderRow row = listed;
        row.buyerName = cutGbk(row.buyerName, longestName);
        if (row.status == gbk::otherSideRatedStatus) {
            if (c.ratedList.findRow(row.orderId) < 0) {
                const int at = c.ratedList.insertRow(0, row.orderId);
                c.ratedList.setCellText(at, RatedColumn::buyerName, row.buyerName);
                c.ratedList.setCellText(at, RatedColumn::rateStatus, gbk::buyerRatedText);
            }
        } else if (c.pendingList.findRow(row.orderId) < 0) {
            const int at = c.pendingList.insertRow(0, row.orderId);
            c.pendingList.setCellText(at, PendingColumn::buyerName, row.buyerName);
        }
    }
    if (notOrderNumbers > 0)
        c.log.warning("sold orders page " + std::to_string(pageNumber) + ": " +
                      std::to_string(notOrderNumbers) +
                      " rows left out, their order numbers are not numbers");
    const int rowCount = static_cast<int>(page->rows.size());
    const int currentPage = page->currentPage;

    // A page that names itself at or before the page asked for would send
    // the chain round for ever; it counts as the last page.
    if (rowCount == soldOrdersPageSize && currentPage >= pageNumber &&
        currentPage < std::numeric_limits<int>::max()) {
        pageNumber = currentPage + 1;
        co_return QueryStep::nextPage;
    }
    co_return rowCount <= soldOrdersPageSize ? QueryStep::lastPage : QueryStep::overfullPage;
}

Task<void> querySoldOrders(Shop& shop, int pageNumber) {
    Controls& c = shop.controls;
    RequestChain chain(shop, ChainKind::soldOrders);
    // The chain of pages is a loop here rather than nested calls, so that a
    // seller with thousands of orders cannot exhaust the stack.
    while (true) {
        switch (co_await querySoldOrdersPage(shop, pageNumber)) {
            case QueryStep::nextPage:
                continue;
            case QueryStep::lastPage:
                if (!co_await lookUpDeadlines(shop))
                    chain.endedEarly();
                co_return;
            case QueryStep::overfullPage:
                c.refreshTimer.setInterval(600000);
                c.autoRateTimer.setInterval(autoRatePeriodMs);
                co_return;
            case QueryStep::endedEarly:
                chain.endedEarly();
                co_return;
        }
    }
}

}  // namespace tesmira
