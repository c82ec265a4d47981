#include "shell/login_watcher.h"

#include "orders/deadline_lookup.h"
#include "orders/request_chain.h"
#include "pages/page_addresses.h"
#include "session/page_checks.h"
#include "session/reachability.h"
#include "session/session_lapse.h"
#include "shell/lifecycle.h"
#include "shell/session_start.h"

namespace tesmira {

namespace {

// A page outside the marketplace is named above the pane: the seller has no
// address bar to tell. The program's own pages have no web address.
void markWhereThePaneIs(Shop& shop, std::string_view address) {
    const bool web = address.starts_with("https://") || address.starts_with("http://");
    shop.controls.loginBrowser.markForeign(
        web && !isMarketplaceAddress(shop.hosts, address) ? hostOf(address) : std::string());
}

}  // namespace

bool paneNeeded(const Shop& shop) {
    return shop.state.accountName.empty() || sessionInterrupted(shop);
}

void aboutToNavigate(Shop& shop, std::string_view address) {
    markWhereThePaneIs(shop, address);
    if (isErrorPage(shop.hosts, address))
        endProgram(shop);
}

Task<void> documentLoaded(Shop& shop, std::string address, std::string html) {
    Controls& c = shop.controls;
    const MarketplaceHosts& hosts = shop.hosts;
    markWhereThePaneIs(shop, address);
    // A page of the program's own has no web address.
    if (address.starts_with("https://") || address.starts_with("http://"))
        marketplaceAnswered(shop);
    const bool loggedIn = !shop.state.accountName.empty();
    if (isSecurityCheck(hosts, address)) {
        verificationAsked(shop);
        c.loginBrowser.show();
        c.loginBrowser.raise();
    } else if (isHomePage(hosts, address) && (!loggedIn || namesAnotherAccount(shop, html))) {
        co_await startSession(shop, std::move(html));
    } else if (isLoginPage(hosts, address)) {
        sessionLapsed(shop);
        c.loginBrowser.runScript(switchToPasswordLoginScript);
        // A session that lapses after login sends the hidden pane here: the
        // seller must see the form to log in again.
        c.loginBrowser.show();
        c.loginBrowser.raise();
    } else if (isTradePage(hosts, address) && loggedIn) {
        c.loginBrowser.hide();
        c.loginBrowser.lower();
        sessionResumed(shop);
        // A trade page that loads in a pause of a running query, lookup or
        // resync leaves the rows to it: one chain of requests at a time.
        if (!requestChainRunning(shop)) {
            co_await lookUpDeadlines(shop);
        }
    } else if (isHomePage(hosts, address)) {
        // The session's own account: the refresh's reload, or the seller
        // back after a lapse or a code, which counts only with the profile read.
        if (!homePageOfTheSession(shop, html)) {
            if (sessionInterrupted(shop))
                pageNotRead(shop, PageKind::homePage, "", html);
            co_return;
        }
        pageRead(shop, PageKind::homePage);
        if (sessionInterrupted(shop)) {
            sessionResumed(shop);
            showOrderLists(shop);
        }
    }
}

}  // namespace tesmira
