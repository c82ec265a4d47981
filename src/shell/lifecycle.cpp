#include "shell/lifecycle.h"

#include "net/cookie_clearing.h"
#include "net/redirect_policy.h"
#include "settings/settings_file.h"

namespace tesmira {

void createHttpRequest(Shop& shop, HttpRequestOptions options) {
    // The program's own requests follow redirects only on the marketplace's hosts.
    options.redirectTrust = redirectTrustOf(shop.hosts);
    shop.state.httpRequest = std::make_shared<HttpRequest>(shop.cookies, options);
}

void onMainWindowCreated(Shop& shop, const HttpRequestOptions& options) {
    createHttpRequest(shop, options);
    removeStaleTemporaryFiles(shop.settingsDirectory);
    // The browser-engine settings of the system's browser control do not
    // apply: the pane embeds an engine of its own.
}

void quitProgram(Shop& shop) {
    if (shop.controls.handlers.closed()) {
        return;  // ending already
    }
    clearMarketplaceCookies(shop.cookies, shop.hosts.cookieDomain);
    endProgram(shop);
}

void endProgram(Shop& shop) {
    HandlerQueue& handlers = shop.controls.handlers;
    if (handlers.closed()) {
        return;
    }
    // The doors close: a transfer under way stops, nothing queued runs, no
    // waiting chain resumes, and the state goes once nothing can touch it.
    if (shop.state.httpRequest)
        shop.state.httpRequest->abandon();
    shop.controls.window.endProgram();
    handlers.close();
    releaseSharedState(shop.state);
}

void releaseSharedState(SharedState& state) {
    state.accountName.clear();
    state.settingsName.clear();
    state.activeListName.clear();
    state.sellerNumId.clear();
    state.goodRateText.clear();
    state.moreGoodRateTexts.clear();
    state.badRateText.clear();
    state.handRatedBuyers.clear();
    state.httpRequest.reset();
    state.avatarImage.clear();
    state.popupAddress.clear();
    state.recovery = {};
}

void onPopupWindowCreated(const Shop& shop, LoginPane& popupBrowser) {
    popupBrowser.navigate(shop.state.popupAddress);
}

void onPopupWindowDestroyed(Shop& shop) {
    shop.state.popupAddress.clear();
}

}  // namespace tesmira
