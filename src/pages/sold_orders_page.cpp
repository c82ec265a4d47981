/*
 * Builds the sold-orders query form for one page and reads its answer: the page data is cut from
 * the "window.data" marker to the script's closing tag, then every order row and the current page
 * number are pulled from it with static patterns.
 */
#include "pages/sold_orders_page.h"

#include "pages/page_patterns.h"
#include "pages/text_between.h"
#include "text/decimal_text.h"
#include "text/pattern.h"

namespace tesmira {

std::string soldOrdersQueryBody(int pageNumber, std::string_view sellerNumId) {
    return "event_submit_do_query=1&closeorder_flag=1&isArchive=false&isArchiveDefault=0&user_type="
           "1"
           "&pageNum=" +
           std::to_string(pageNumber) +
           "&order=desc&order_type=orderList&isQueryMore=&select_shop_name=&isOwnOfficialShop=false"
           "&sellerNumID=" +
           std::string(sellerNumId) +
           "&from_flag=&timeStamp=&sessionID=&authType=1&auctionTitle=&bizOrderTimeBegin="
           "&bizOrderHourBegin=00&bizOrderMinBegin=&bizOrderTimeEnd=&bizOrderHourEnd=00"
           "&bizOrderMinEnd=&buyerNick=&auctionStatus=ALL&commentStatus=I_HAS_NOT_COMMENT"
           "&bizOrderId=&logisticsService=ALL&tradeDissension=ALL&auctionType=0&queryBizType="
           "&shopName=All&action=itemlist/QueryAction";
}

bool isOrderNumber(std::string_view text) {
    // An empty text and one of 33 digits both fail.
    return !text.empty() && text.size() <= 32 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<SoldOrdersPage> readSoldOrdersPage(std::string_view answer) {
    static const Pattern rowPattern(soldOrderRowPattern);
    static const Pattern pagePattern(currentPagePattern);
    // Checked first because textBetween with a missing start marker still returns text from
    // elsewhere in the answer.
    if (answer.find("window.data") == std::string_view::npos)
        return std::nullopt;
    std::string data = textBetween(answer, "window.data", "</script>");
    if (data.empty())
        data = textBetween(answer, "window.data", "</SCRIPT>");
    if (data.empty()) {
        return std::nullopt;
    }
    SoldOrdersPage page;
    for (const PatternMatch& row : rowPattern.findAll(data))
        page.rows.push_back({row.group(1), row.group(2), row.group(3)});
    const auto current = pagePattern.findFirst(data);
    // Without a page number, 15 rows read as page 16.
    page.currentPage =
        current ? leadingInteger(current->group(1)) : static_cast<int>(page.rows.size()) + 1;
    return page;
}

}  // namespace tesmira
