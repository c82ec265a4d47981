#include "session/login_watcher.h"

#include "orders/deadline_lookup.h"
#include "orders/request_chain.h"
#include "pages/page_addresses.h"
#include "session/reachability.h"
#include "session/session_lapse.h"
#include "session/session_start.h"
#include "shell/activity_line.h"
#include "shell/lifecycle.h"
#include "text/gbk_texts.h"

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
    Controls& c = program.controls;
    markWhereThePaneIs(program, address);
    if (isHomePage(program.hosts, address)) {
        // The refresh reloads the home page every few minutes: the data is
        // read at a login, not at each of them.
        if (program.state.accountName.empty() || sessionInterrupted(program))
            c.statusBar.setText(1, gbk::loggedInText);
        else
            showActivity(program);
        c.loginBrowser.hide();
        c.window.setCaptionsVisible(true);
        c.pendingList.setVisible(true);
        c.ratedList.setVisible(true);
    } else if (isErrorPage(program.hosts, address)) {
        endProgram(program);
    }
}

Task<void> documentLoaded(Program& program, std::string address, std::string html) {
    Controls& c = program.controls;
    const MarketplaceHosts& hosts = program.hosts;
    markWhereThePaneIs(program, address);
    // A page of the program's own has no web address.
    if (address.starts_with("https://") || address.starts_with("http://"))
        marketplaceAnswered(program);
    // The state changes first: the design's own text then stands in the
    // status bar, and the state's line goes to the tray.
    if (isSecurityCheck(hosts, address)) {
        verificationAsked(program);
        c.statusBar.setText(1, gbk::enterVerificationCodeText);
        c.loginBrowser.show();
        c.loginBrowser.raise();
    } else if (isHomePage(hosts, address) &&
               (program.state.accountName.empty() || namesAnotherAccount(program, html))) {
        co_await startSession(program, std::move(html));
    } else if (isLoginPage(hosts, address)) {
        sessionLapsed(program);
        c.loginBrowser.runScript(switchToPasswordLoginScript);
        c.statusBar.setText(1, gbk::pleaseLogInText);
        // A session that lapses after login sends the hidden pane here: the
        // seller must see the form to log in again.
        c.loginBrowser.show();
        c.loginBrowser.raise();
    } else if (isTradePage(hosts, address)) {
        c.loginBrowser.hide();
        c.loginBrowser.lower();
        c.statusBar.setText(1, gbk::verificationAcceptedText);
        sessionResumed(program);
        // A trade page that loads in a pause of a running query, lookup or
        // resync leaves the rows to it: one chain of requests at a time.
        if (!requestChainRunning(program)) {
            co_await lookUpDeadlines(program);
        }
    } else if (isHomePage(hosts, address)) {
        sessionResumed(program);
    }
}

}  // namespace tesmira
