#include "pages/page_addresses.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace tesmira {
namespace {

std::string lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Whether `address` is `scheme`://`host``path` itself: the scheme and host
// compared without regard to case, a default port the same as none, the path
// exactly; a query and a fragment may follow. An address with user
// information before its host is no page of the marketplace's.
bool isPage(std::string_view address, std::string_view scheme, std::string_view host,
            std::string_view path) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos || lowered(address.substr(0, schemeEnd)) != scheme)
        return false;
    const std::string_view rest = address.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string authority = lowered(rest.substr(0, authorityEnd));
    if (authority.find('@') != std::string::npos)
        return false;
    const std::string defaultPort = scheme == "https" ? ":443" : ":80";
    if (authority.ends_with(defaultPort))
        authority.resize(authority.size() - defaultPort.size());
    if (authority != lowered(host))
        return false;
    const std::string_view afterAuthority =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    return afterAuthority.substr(0, afterAuthority.find_first_of("?#")) == path;
}

}  // namespace

std::string hostOf(std::string_view address) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos)
        return {};
    const std::string_view rest = address.substr(schemeEnd + 3);
    std::string authority = lowered(rest.substr(0, rest.find_first_of("/?#")));
    return authority.substr(authority.rfind('@') == std::string::npos ? 0
                                                                      : authority.rfind('@') + 1);
}

bool isMarketplaceAddress(const MarketplaceHosts& hosts, std::string_view address) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos || lowered(address.substr(0, schemeEnd)) != "https")
        return false;
    const std::string_view rest = address.substr(schemeEnd + 3);
    std::string host = lowered(rest.substr(0, rest.find_first_of("/?#")));
    if (host.find('@') != std::string::npos)
        return false;
    if (host.ends_with(":443"))
        host.resize(host.size() - 4);
    for (const std::string* role :
         {&hosts.homeHost, &hosts.loginHost, &hosts.securityHost, &hosts.tradeArchiveHost,
          &hosts.tradeHost, &hosts.buyerTradeHost, &hosts.rateHost, &hosts.avatarHost}) {
        if (host == lowered(*role))
            return true;
    }
    for (const std::string& passage : hosts.loginPassageHosts)
        if (host == lowered(passage))
            return true;
    // Under the cookie domain, on the default port only.
    const std::string domain = lowered(hosts.cookieDomain);
    return !domain.empty() && host.find(':') == std::string::npos &&
           (host == domain || host.ends_with("." + domain));
}

bool isHomePage(const MarketplaceHosts& hosts, std::string_view address) {
    return isPage(address, "https", hosts.homeHost, "/my_taobao.htm");
}

bool isErrorPage(const MarketplaceHosts& hosts, std::string_view address) {
    return isPage(address, "http", hosts.errorHost, "/error2.html");
}

bool isSecurityCheck(const MarketplaceHosts& hosts, std::string_view address) {
    return isPage(address, "https", hosts.securityHost, "/query.htm");
}

bool isLoginPage(const MarketplaceHosts& hosts, std::string_view address) {
    return isPage(address, "https", hosts.loginHost, "/member/login.jhtml");
}

bool isTradePage(const MarketplaceHosts& hosts, std::string_view address) {
    return isPage(address, "https", hosts.tradeArchiveHost,
                  "/trade/detail/trade_item_detail.htm") ||
           isPage(address, "https", hosts.tradeHost, "/trade/itemlist/list_sold_items.htm");
}

}  // namespace tesmira
