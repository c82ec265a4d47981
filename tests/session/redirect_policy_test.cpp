/*
 * Checks redirect rules: isTrustedRedirect accepts an https address whose host is one of
 * RedirectTrust's hosts or lies under its domain, redirectTrustOf builds that trust from
 * MarketplaceHosts, headersAfterRedirect filters the request headers for the followed request, and
 * hostNameOf extracts the lower-cased host.
 */
#include "net/redirect_policy.h"

#include <gtest/gtest.h>

namespace tesmira {
namespace {

// Listed hosts match by name on any port, and the domain matches itself or a name ending in a dot
// and the domain; case never matters. Lookalike suffixes, user info before "@", other schemes,
// relative addresses and empty addresses all fail.
TEST(RedirectPolicy, FollowsOnlyHttpsOnTheMarketplacesHosts) {
    const RedirectTrust trust{.hosts = {"rate.market.localhost:8443", "wwc.cdn.localhost:8443"},
                              .domain = "market.localhost"};
    const std::pair<const char*, bool> cases[] = {
        {"https://login.market.localhost:8443/member/login.jhtml?x=1", true},
        {"https://market.localhost/", true},
        {"https://LOGIN.Market.LocalHost/member/login.jhtml", true},
        {"https://wwc.cdn.localhost:8443/avatar/getAvatar.do", true},  // a configured host
        {"https://wwc.cdn.localhost:9999/", true},                     // on another port
        {"https://other.cdn.localhost/", false},
        {"https://evilmarket.localhost/", false},  // no dot before the domain
        {"https://market.localhost.evil.example/", false},
        {"https://market.localhost@evil.example/", false},  // user info, not the host
        {"http://login.market.localhost/member/login.jhtml", false},
        {"ftp://rate.market.localhost/", false},
        {"/relative/path", false},
        {"", false},
    };
    for (const auto& [address, trusted] : cases) {
        EXPECT_EQ(isTrustedRedirect(address, trust), trusted) << address;
    }
    EXPECT_FALSE(isTrustedRedirect("https://anything.example/", RedirectTrust{}))
        << "no trust, no redirect";
}

// The cookie domain becomes the trusted domain, so a login host that no field names still passes,
// while the avatar host is trusted by its exact name only.
TEST(RedirectPolicy, TheMarketplaceHostsAndTheCookieDomainAreTrusted) {
    MarketplaceHosts hosts;
    hosts.avatarHost = "wwc.alicdn.com";
    hosts.rateHost = "rate.taobao.com";
    hosts.errorHost = "err.taobao.com";
    hosts.cookieDomain = "taobao.com";
    const RedirectTrust trust = redirectTrustOf(hosts);
    EXPECT_TRUE(isTrustedRedirect("https://wwc.alicdn.com/avatar", trust));
    EXPECT_TRUE(isTrustedRedirect("https://login.taobao.com/member/login.jhtml", trust));
    EXPECT_FALSE(isTrustedRedirect("https://img.alicdn.com/", trust));
}

TEST(RedirectPolicy, ARedirectedPostLeavesItsBodyHeadersAndAnotherHostItsHost) {
    const std::vector<HttpHeader> headers = {{"Accept", "text/html"},
                                             {"content-length", "120"},
                                             {"Content-Type", "application/x-www-form-urlencoded"},
                                             {"Host", "rate.market.localhost"},
                                             {"User-Agent", "ua"}};
    const auto names = [](const std::vector<HttpHeader>& kept) {
        std::vector<std::string> out;
        for (const HttpHeader& header : kept)
            out.push_back(header.name);
        return out;
    };
    // With both flags set, the body headers and Host go, the lower-case content-length with them,
    // so names match without regard to case; the kept headers keep their order.
    EXPECT_EQ(names(headersAfterRedirect(headers, true, true)),
              (std::vector<std::string>{"Accept", "User-Agent"}));
    // The first flag alone drops the body headers and keeps Host.
    EXPECT_EQ(names(headersAfterRedirect(headers, true, false)),
              (std::vector<std::string>{"Accept", "Host", "User-Agent"}));
    // The second flag alone drops only Host.
    EXPECT_EQ(names(headersAfterRedirect(headers, false, true)),
              (std::vector<std::string>{"Accept", "content-length", "Content-Type", "User-Agent"}));
    // The scheme, port and path are dropped and the host is lowered.
    EXPECT_EQ(hostNameOf("https://Rate.Market.Localhost:8443/remarkBuyer.jhtml"),
              "rate.market.localhost");
}

}  // namespace
}  // namespace tesmira
