#include "pages/page_addresses.h"

#include <string>

namespace tesmira {
namespace {

bool contains(std::string_view address, const std::string& text) {
    return address.find(text) != std::string_view::npos;
}

}  // namespace

bool isHomePage(const MarketplaceHosts& hosts, std::string_view address) {
    return contains(address, hosts.homeHost + "/my_taobao.htm");
}

bool isErrorPage(const MarketplaceHosts& hosts, std::string_view address) {
    return contains(address, "http://" + hosts.errorHost + "/error2.html");
}

bool isSecurityCheck(const MarketplaceHosts& hosts, std::string_view address) {
    return contains(address, hosts.securityHost + "/query.htm");
}

bool isLoginPage(const MarketplaceHosts& hosts, std::string_view address) {
    return contains(address, hosts.loginHost + "/member/login.jhtml");
}

bool isTradePage(const MarketplaceHosts& hosts, std::string_view address) {
    return contains(address, hosts.tradeArchiveHost + "/trade/detail/trade_item_detail.htm") ||
           contains(address, hosts.tradeHost + "/trade/itemlist/list_sold_items.htm");
}

}  // namespace tesmira
