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

// An address taken apart: the scheme and the host (with its port, the
// scheme's default port dropped) in lower case; the path without the query
// and the fragment. Empty parts where the address has none.
struct AddressParts {
    std::string scheme, host, path;
    bool userInformation = false;  // something before an "@" in front of the host
};

AddressParts partsOf(std::string_view address) {
    AddressParts parts;
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos)
        return parts;
    parts.scheme = lowered(address.substr(0, schemeEnd));
    const std::string_view rest = address.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string authority = lowered(rest.substr(0, authorityEnd));
    if (const std::size_t at = authority.rfind('@'); at != std::string::npos) {
        parts.userInformation = true;
        authority.erase(0, at + 1);
    }
    const std::string defaultPort = parts.scheme == "https" ? ":443" : ":80";
    if (authority.ends_with(defaultPort))
        authority.resize(authority.size() - defaultPort.size());
    parts.host = std::move(authority);
    const std::string_view afterAuthority =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    parts.path = afterAuthority.substr(0, afterAuthority.find_first_of("?#"));
    return parts;
}

// Whether `address` is `scheme`://`host``path` itself; a query and a
// fragment may follow. An address with user information before its host is
// no page of the marketplace's.
bool isPage(std::string_view address, std::string_view scheme, std::string_view host,
            std::string_view path) {
    const AddressParts parts = partsOf(address);
    return !parts.userInformation && parts.scheme == scheme && parts.host == lowered(host) &&
           parts.path == path;
}

}  // namespace

std::string hostOf(std::string_view address) {
    return partsOf(address).host;
}

bool isMarketplaceAddress(const MarketplaceHosts& hosts, std::string_view address) {
    const AddressParts parts = partsOf(address);
    if (parts.scheme != "https" || parts.userInformation)
        return false;
    const std::string& host = parts.host;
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
