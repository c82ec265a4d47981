#pragma once
// The marketplace's host names, one per role. The logic takes them as a value
// so that tests and the demo can point it at the simulated marketplace.

#include <string>
#include <vector>

namespace tesmira {

struct MarketplaceHosts {
    std::string homeHost;
    std::string loginHost;
    std::string securityHost;
    std::string errorHost;
    std::string tradeArchiveHost;
    std::string tradeHost;
    std::string buyerTradeHost;
    std::string rateHost;
    std::string avatarHost;
    std::string cookieDomain;
    // Hosts outside the cookie domain that the marketplace's own login
    // passes through: the pane may show them as the marketplace's.
    std::vector<std::string> loginPassageHosts;
};

// The hosts this build was configured with.
MarketplaceHosts productionHosts();

}  // namespace tesmira
