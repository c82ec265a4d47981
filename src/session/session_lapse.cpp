#include "session/session_lapse.h"

#include "pages/page_addresses.h"
#include "session/read_schedule.h"

namespace tesmira {
namespace {

// True when this call interrupted a running session; once per interruption.
// The tray's balloon comes with the state it enters.
bool interrupt(Shop& shop, std::string_view why) {
    RecoveryState& recovery = shop.state.recovery;
    if (shop.state.accountName.empty() || recovery.sessionInterrupted) {
        return false;
    }
    recovery.sessionInterrupted = true;
    shop.controls.log.warning(why);
    return true;
}

}  // namespace

void sessionLapsed(Shop& shop) {
    shop.state.activity.verificationAsked = false;
    // The seller logs in again in the pane; the home page leads there, and
    // back to the lists once the login is done.
    if (interrupt(shop,
                  "session lapsed: the marketplace answers with its login page; "
                  "automatic ratings wait for the seller's login") &&
        !isLoginPage(shop.hosts, shop.controls.loginBrowser.address())) {
        shop.controls.loginBrowser.navigate("https://" + shop.hosts.homeHost + "/my_taobao.htm");
    }
}

void verificationAsked(Shop& shop) {
    // Before a login too: the seller is told what the pane waits for.
    shop.state.activity.verificationAsked = true;
    interrupt(shop, "the marketplace asks for a verification code; automatic ratings wait for it");
}

void sessionResumed(Shop& shop) {
    RecoveryState& recovery = shop.state.recovery;
    shop.state.activity.verificationAsked = false;
    if (!recovery.sessionInterrupted) {
        return;
    }
    recovery.sessionInterrupted = false;
    shop.controls.log.info("session back: the sold orders are read again, ratings resume");
    resyncSoon(shop);
}

bool sessionInterrupted(const Shop& shop) {
    return shop.state.recovery.sessionInterrupted;
}

}  // namespace tesmira
