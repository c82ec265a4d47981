/*
 * Builds the marketplace host set from build-time macros, splitting the comma-separated login
 * passage list into separate hosts.
 */
#include "core/marketplace_hosts.h"

#include <algorithm>
#include <string_view>

namespace tesmira {

MarketplaceHosts productionHosts() {
    std::vector<std::string> passage;
    const std::string_view configured = TESMIRA_LOGIN_PASSAGE_HOSTS;
    for (std::size_t at = 0; at < configured.size();) {
        // find gives npos when no comma is left, and min clamps it to the size, so the last piece
        // runs to the end. For "a,,b" the pieces are "a" and "b"; the empty piece between the
        // commas has end == at and is skipped.
        const std::size_t end = std::min(configured.find(',', at), configured.size());
        if (end > at)
            passage.emplace_back(configured.substr(at, end - at));
        at = end + 1;
    }
    return MarketplaceHosts{
        .homeHost = TESMIRA_HOME_HOST,
        .loginHost = TESMIRA_LOGIN_HOST,
        .securityHost = TESMIRA_SECURITY_HOST,
        .errorHost = TESMIRA_ERROR_HOST,
        .tradeArchiveHost = TESMIRA_TRADE_ARCHIVE_HOST,
        .tradeHost = TESMIRA_TRADE_HOST,
        .buyerTradeHost = TESMIRA_BUYER_TRADE_HOST,
        .rateHost = TESMIRA_RATE_HOST,
        .avatarHost = TESMIRA_AVATAR_HOST,
        .cookieDomain = TESMIRA_COOKIE_DOMAIN,
        .loginPassageHosts = std::move(passage),
    };
}

}  // namespace tesmira
