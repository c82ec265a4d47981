#include "session/page_checks.h"

#include "net/cookie_store.h"
#include "pages/masked_page.h"
#include "pages/page_addresses.h"
#include "session/marketplace_exchange.h"
#include "session/session_lapse.h"

namespace tesmira {
namespace {

// Misses in a row that name a page: of different orders or pages, or all of
// one.
constexpr int missesOfDifferentPages = 2;
constexpr int missesOfOnePage = 3;

// The pages a reading depends on whole: one answer without what the program
// reads in it stops the reading, and names the page at once.
bool readWhole(PageKind page) {
    return page == PageKind::homePage || page == PageKind::soldOrders;
}

std::string_view kindName(PageKind page) {
    switch (page) {
        case PageKind::homePage:
            return "homePage";
        case PageKind::soldOrders:
            return "soldOrders";
        case PageKind::orderDetail:
            return "orderDetail";
        case PageKind::rateForm:
            return "rateForm";
        case PageKind::rateAnswer:
            break;
    }
    return "rateAnswer";
}

// What a kept page must not hold: the session's cookies, the seller's name
// and id, the names of the buyers in the lists.
std::vector<std::string> secretsOf(const Shop& shop) {
    std::vector<std::string> secrets;
    for (const Cookie& cookie : shop.cookies.cookies())
        secrets.push_back(cookie.value);
    secrets.push_back(shop.state.accountName);
    secrets.push_back(shop.state.sellerNumId);
    for (const OrderList* list : {&shop.controls.pendingList, &shop.controls.ratedList})
        for (int row = 0; row < list->rowCount(); ++row)
            secrets.push_back(list->cellText(row, PendingColumn::buyerName));
    return secrets;
}

}  // namespace

bool answeredWhole(const Shop& shop) {
    const ExchangeOutcome& outcome = lastExchangeOutcome(shop.state.httpRequest.get());
    return outcome.end == ExchangeEnd::answered && outcome.status == 200 &&
           !isLoginPage(shop.hosts, outcome.finalAddress) &&
           !isSecurityCheck(shop.hosts, outcome.finalAddress) && !sessionInterrupted(shop);
}

void pageRead(Shop& shop, PageKind page) {
    Activity& activity = shop.state.activity;
    activity.pageChecks[static_cast<int>(page)] = {};
    if (activity.unreadablePage == page) {
        activity.unreadablePage.reset();
        shop.controls.log.info(std::string(kindName(page)) + " page read again");
    }
}

void pageNotRead(Shop& shop, PageKind page, std::string_view which, std::string_view answer) {
    Activity& activity = shop.state.activity;
    PageCheck& check = activity.pageChecks[static_cast<int>(page)];
    if (check.missesInARow > 0 && (which.empty() || which != check.lastMiss))
        check.ofDifferentPages = true;
    ++check.missesInARow;
    check.lastMiss = which;
    Controls& c = shop.controls;
    const std::string kind(kindName(page));
    c.log.warning(kind + " page without what the program reads in it (" +
                  std::to_string(check.missesInARow) + " in a row, " +
                  std::to_string(answer.size()) + " bytes); a masked copy is kept");
    c.log.keepPage(kind, maskedPage(answer, secretsOf(shop)));
    const bool named = readWhole(page) || check.missesInARow >= missesOfOnePage ||
                       (check.ofDifferentPages && check.missesInARow >= missesOfDifferentPages);
    if (!named || activity.unreadablePage == page)
        return;
    activity.unreadablePage = page;
    c.log.warning(kind + " page cannot be read: the marketplace may have changed it");
}

}  // namespace tesmira
