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
void markWhereThePaneIs(Program& program, std::string_view address) {
    const bool web = address.starts_with("https://") || address.starts_with("http://");
    program.controls.loginBrowser.markForeign(
        web && !isMarketplaceAddress(program.hosts, address) ? hostOf(address) : std::string());
}

}  // namespace

bool paneNeeded(const Program& program) {
    return program.state.accountName.empty() || sessionInterrupted(program);
}

void aboutToNavigate(Program& program, std::string_view address) {
    markWhereThePaneIs(program, address);
    if (isErrorPage(program.hosts, address))
        endProgram(program);
}

Task<void> documentLoaded(Program& program, std::string address, std::string html) {
    Controls& c = program.controls;
    const MarketplaceHosts& hosts = program.hosts;
    markWhereThePaneIs(program, address);
    // A page of the program's own has no web address.
    if (address.starts_with("https://") || address.starts_with("http://"))
        marketplaceAnswered(program);
    const bool loggedIn = !program.state.accountName.empty();
    if (isSecurityCheck(hosts, address)) {
        verificationAsked(program);
        c.loginBrowser.show();
        c.loginBrowser.raise();
    } else if (isHomePage(hosts, address) && (!loggedIn || namesAnotherAccount(program, html))) {
        co_await startSession(program, std::move(html));
    } else if (isLoginPage(hosts, address)) {
        sessionLapsed(program);
        c.loginBrowser.runScript(switchToPasswordLoginScript);
        // A session that lapses after login sends the hidden pane here: the
        // seller must see the form to log in again.
        c.loginBrowser.show();
        c.loginBrowser.raise();
    } else if (isTradePage(hosts, address) && loggedIn) {
        c.loginBrowser.hide();
        c.loginBrowser.lower();
        sessionResumed(program);
        // A trade page that loads in a pause of a running query, lookup or
        // resync leaves the rows to it: one chain of requests at a time.
        if (!requestChainRunning(program)) {
            co_await lookUpDeadlines(program);
        }
    } else if (isHomePage(hosts, address)) {
        // The session's own account: the refresh's reload, or the seller
        // back after a lapse or a code, which counts only with the profile read.
        if (!homePageOfTheSession(program, html)) {
            if (sessionInterrupted(program))
                pageNotRead(program, PageKind::homePage, "", html);
            co_return;
        }
        pageRead(program, PageKind::homePage);
        if (sessionInterrupted(program)) {
            sessionResumed(program);
            showOrderLists(program);
        }
    }
}

}  // namespace tesmira
