/*
 * Builds the scenario's accounts and deterministic sample orders, maps a request's method, host
 * and path to the site's endpoints, and names the site faults that FrontDoor passes to the backend
 * in the X-Marketsim-Fault header. Names and nicks are turned into GBK text with gbk.
 */
#include "scenario.h"

#include "pages.h"

namespace marketsim {

std::string defaultAccountName() {
    return gbk("星光小店");
}

// Example: shop 2 gives loginName "demo3", the second fixed name and numericId 2208814345. Shops 1
// to 4 take the fixed names; any other shop takes the default name followed by shop + 1.
Account shopAccount(int shop) {
    static const char* const names[] = {"月光小铺", "晨曦杂货", "清风茶舍", "云朵童装"};
    Account account;
    account.loginName = "demo" + std::to_string(shop + 1);
    account.accountName = shop >= 1 && shop <= 4 ? gbk(names[shop - 1])
                                                 : defaultAccountName() + std::to_string(shop + 1);
    account.numericId = std::to_string(2208812345LL + 1000 * shop);
    return account;
}

// The clock defaults to the system clock.
Scenario::Scenario() : now([] { return tesmira::systemClock().now(); }) {}

// The seeded account comes first, then moreShops in order.
std::vector<Account> Scenario::accounts() const {
    std::vector<Account> all{account};
    all.insert(all.end(), moreShops.begin(), moreShops.end());
    return all;
}

std::vector<SeedOrder> Scenario::sampleOrders(int count, double newestDaysAgo, double spacingHours,
                                              int shop) {
    static const char* const nicks[] = {"快乐的小猫咪", "张三丰", "淘气包", "春风十里",
                                        "lucky_buyer"};
    std::vector<SeedOrder> orders;
    for (int i = 0; i < count; ++i) {
        SeedOrder order;
        order.orderId = std::to_string(3100000000000000LL + 10000000000LL * shop + 1000 * (i + 1));
        order.shop = shop;
        order.buyerNick = gbk(nicks[i % 5]) + std::to_string(i + 1);
        order.buyerRated = i % 3 == 2;
        order.dealSecondsAgo =
            static_cast<std::int64_t>(newestDaysAgo * 86400 + i * spacingHours * 3600);
        order.items = 1 + i % 3;
        order.dealTimeAsDataField = i % 2 == 0;
        orders.push_back(order);
    }
    return orders;
}

// The role is the host name's first label; a name without a dot is taken whole. Example: a POST to
// trade.market.localhost at the sold-items path gives soldOrdersQuery, and a GET to the same path
// gives soldItemsPage.
Endpoint endpointOf(const std::string& method, const std::string& hostName,
                    const std::string& path) {
    const std::string role = hostName.substr(0, hostName.find('.'));
    const bool post = method == "POST";
    if (role == "i" && path == "/my_taobao.htm")
        return Endpoint::homePage;
    if (role == "login" && path == "/member/login.jhtml") {
        return post ? Endpoint::loginPost : Endpoint::loginPage;
    }
    if (role == "trade" && path == "/trade/itemlist/list_sold_items.htm") {
        return post ? Endpoint::soldOrdersQuery : Endpoint::soldItemsPage;
    }
    if (role == "trade" && path == "/trade/detail/trade_item_detail.htm")
        return Endpoint::tradeDetailPage;
    if (role == "tradearchive" && path == "/trade/detail/trade_item_detail.htm") {
        return Endpoint::archivedTradePage;
    }
    if (role == "buyertrade" && path == "/trade/detail/trade_order_detail.htm")
        return Endpoint::orderDetail;
    if (role == "rate" && path == "/remarkBuyer.jhtml")
        return post ? Endpoint::ratePost : Endpoint::rateForm;
    if (role == "rate" && path == "/myRate.htm")
        return Endpoint::ratingsPage;
    if (role == "rate" && path == "/RateDetailSeller.htm")
        return Endpoint::rateDetailPage;
    if (role == "wwc" && path == "/avatar/getAvatar.do")
        return Endpoint::avatar;
    if (role == "sec" && path == "/query.htm") {
        return post ? Endpoint::verificationPost : Endpoint::verificationPage;
    }
    if (role == "err" && path == "/error2.html")
        return Endpoint::errorPage;
    return Endpoint::other;
}

// Connection-level faults give an empty name. FrontDoor handles those itself and adds no header
// for them.
std::string siteFaultName(FaultKind kind) {
    switch (kind) {
        case FaultKind::emptyBody:
            return "empty";
        case FaultKind::serverError:
            return "error";
        case FaultKind::refuse:
            return "refuse";
        case FaultKind::gzipBomb:
            return "gzipBomb";
        case FaultKind::redirectToLogin:
            return "redirectToLogin";
        case FaultKind::redirectElsewhere:
            return "redirectElsewhere";
        case FaultKind::redirectToHttp:
            return "redirectToHttp";
        case FaultKind::withoutFragment:
            return "withoutFragment";
        case FaultKind::changedProfile:
            return "changedProfile";
        case FaultKind::reset:
        case FaultKind::stall:
        case FaultKind::slowDrip:
        case FaultKind::endlessBody:
        case FaultKind::takeThenReset:
            break;
    }
    return {};
}

// The inverse of siteFaultName over the nine site faults only; an empty name never matches.
std::optional<FaultKind> siteFaultNamed(const std::string& name) {
    for (const FaultKind kind :
         {FaultKind::emptyBody, FaultKind::serverError, FaultKind::refuse, FaultKind::gzipBomb,
          FaultKind::redirectToLogin, FaultKind::redirectElsewhere, FaultKind::redirectToHttp,
          FaultKind::withoutFragment, FaultKind::changedProfile}) {
        if (!name.empty() && siteFaultName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

bool isDataEndpoint(Endpoint endpoint) {
    return endpoint == Endpoint::soldOrdersQuery || endpoint == Endpoint::orderDetail;
}

}  // namespace marketsim
