#pragma once
// The marketplace's pages by address: each test looks for a host followed by
// a path anywhere in an address, as the pane reports it or as a redirect of
// the program's own requests ends.

#include <string_view>

#include "core/marketplace_hosts.h"

namespace tesmira {

bool isHomePage(const MarketplaceHosts& hosts, std::string_view address);
bool isErrorPage(const MarketplaceHosts& hosts, std::string_view address);
bool isSecurityCheck(const MarketplaceHosts& hosts, std::string_view address);
bool isLoginPage(const MarketplaceHosts& hosts, std::string_view address);
// The archived trade detail or the sold-items list.
bool isTradePage(const MarketplaceHosts& hosts, std::string_view address);

}  // namespace tesmira
