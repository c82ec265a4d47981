/*
 * Checks that clearing the marketplace cookies expires every cookie whose domain lies at or under
 * the given domain and leaves other domains' cookies. Each removal reaches the store's observer in
 * the order the cookies were put. An empty store raises no event, and once a live session is
 * cleared, the next data request meets the login page.
 */
#include "net/cookie_clearing.h"

#include <gtest/gtest.h>

#include "support/marketplace_fixture.h"
#include "support/test_cookie.h"

namespace tesmira {
namespace {

using test::testCookie;

TEST(ClearMarketplaceCookies, ExpiresEveryCookieOfTheDomainInTheWritesOrder) {
    CookieStore store;
    store.put(testCookie("a", "taobao.com", true));
    store.put(testCookie("b", "taobao.com", false));
    store.put(testCookie("_tb_sess", "taobao.com", false, "/", true, true));
    store.put(testCookie("lgc", "login.taobao.com", true));
    store.put(testCookie("keep", "elsewhere.com", false));
    std::vector<std::string> removed;
    // The observer is set after the five puts, so it records only what the clearing does, and it
    // keeps removals only.
    store.setObserver([&](const Cookie& c, bool added) {
        if (!added)
            removed.push_back(c.name);
    });

    // The listing is read before the clearing. The login host's host-only cookie and the other
    // domain's cookie are not in it.
    EXPECT_EQ(readCookieListing(store, "taobao.com"), "a=v; b=v; _tb_sess=v")
        << "the https listing carries the Secure cookie the http one would lack";
    clearMarketplaceCookies(store, "taobao.com");

    // The login host's host-only cookie goes too, since its host lies under the cleared domain.
    EXPECT_EQ(removed, (std::vector<std::string>{"a", "b", "_tb_sess", "lgc"}));
    ASSERT_EQ(store.cookies().size(), 1u);
    EXPECT_EQ(store.cookies()[0].name, "keep");
}

TEST(ClearMarketplaceCookies, AnEmptyStoreIsLeftAlone) {
    CookieStore store;
    int events = 0;
    store.setObserver([&](const Cookie&, bool) { ++events; });
    clearMarketplaceCookies(store, "taobao.com");
    EXPECT_EQ(events, 0);
}

class ClearingTheSession : public test::MarketplaceTest {};

TEST_F(ClearingTheSession, ADataRequestAfterItMeetsTheLoginPage) {
    startMarketplace();
    logIn();
    ASSERT_FALSE(cookies.cookies().empty());
    clearMarketplaceCookies(cookies, hosts.cookieDomain);
    EXPECT_TRUE(cookies.cookies().empty()) << "no cookie of the login session is left";
    const std::string page = exchange("get", https(hosts.homeHost, "/my_taobao.htm"));
    EXPECT_NE(page.find("J_Quick2Static"), std::string::npos);
}

}  // namespace
}  // namespace tesmira
