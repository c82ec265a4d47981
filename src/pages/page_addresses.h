#pragma once
// The marketplace's pages by address, as the pane reports it or as a redirect
// of the program's own requests ends: each test takes the address apart and
// compares its scheme, host and path with the page's own; the query and the
// fragment do not count. (Earlier versions looked for the host and path
// anywhere in the address, so that a foreign page that named one in its
// query passed for it.)

#include <string_view>

#include "core/marketplace_hosts.h"

namespace tesmira {

bool isHomePage(const MarketplaceHosts& hosts, std::string_view address);
bool isErrorPage(const MarketplaceHosts& hosts, std::string_view address);
bool isSecurityCheck(const MarketplaceHosts& hosts, std::string_view address);
bool isLoginPage(const MarketplaceHosts& hosts, std::string_view address);
// The archived trade detail or the sold-items list.
bool isTradePage(const MarketplaceHosts& hosts, std::string_view address);

// Whether the pane's address is the marketplace's: https, no user
// information, and a host of one of its roles, under its cookie domain, or
// one its login passes through.
bool isMarketplaceAddress(const MarketplaceHosts& hosts, std::string_view address);

// The host (and port) of an address, lower case; empty when it has none.
std::string hostOf(std::string_view address);

}  // namespace tesmira
