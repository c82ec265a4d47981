#include "shell/lifecycle.h"

#include "net/cookie_clearing.h"
#include "net/redirect_policy.h"
#include "settings/settings_file.h"

namespace tesmira {

void createHttpRequest(Program& program, HttpRequestOptions options) {
    // The program's own requests follow redirects only on the marketplace's hosts.
    options.redirectTrust = redirectTrustOf(program.hosts);
    program.state.httpRequest = std::make_shared<HttpRequest>(program.cookies, options);
}

void onMainWindowCreated(Program& program, const HttpRequestOptions& options) {
    createHttpRequest(program, options);
    removeStaleTemporaryFiles(program.settingsDirectory);
    // The browser-engine settings of the system's browser control do not
    // apply: the pane embeds an engine of its own.
}

void quitProgram(Program& program) {
    if (program.controls.handlers.closed()) {
        return;  // ending already
    }
    clearMarketplaceCookies(program.cookies, program.hosts.cookieDomain);
    endProgram(program);
}

void endProgram(Program& program) {
    HandlerQueue& handlers = program.controls.handlers;
    if (handlers.closed()) {
        return;
    }
    // The doors close: a transfer under way stops, nothing queued runs, no
    // waiting chain resumes, and the state goes once nothing can touch it.
    if (program.state.httpRequest)
        program.state.httpRequest->abandon();
    program.controls.window.endProgram();
    handlers.close();
    releaseSharedState(program.state);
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

void onPopupWindowCreated(const Program& program, LoginPane& popupBrowser) {
    popupBrowser.navigate(program.state.popupAddress);
}

void onPopupWindowDestroyed(Program& program) {
    program.state.popupAddress.clear();
}

}  // namespace tesmira
