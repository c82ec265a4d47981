#include "shell/lifecycle.h"

#include <algorithm>

#include "net/cookie_clearing.h"
#include "net/redirect_policy.h"
#include "settings/open_shops.h"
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

namespace {

// A shop's work stops: a transfer under way stops, nothing queued runs, no
// waiting chain resumes, and the state goes once nothing can touch it.
void stopShop(Shop& shop) {
    if (shop.controls.handlers.closed())
        return;
    if (shop.state.httpRequest)
        shop.state.httpRequest->abandon();
    shop.controls.handlers.close();
    releaseSharedState(shop.state);
}

}  // namespace

void quitProgram(Program& program) {
    if (program.ended)
        return;  // ending already
    for (Shop* shop : program.shops)
        clearMarketplaceCookies(shop->cookies, shop->hosts.cookieDomain);
    endProgram(program);
}

void endProgram(Program& program) {
    if (program.ended)
        return;
    program.ended = true;
    for (Shop* shop : program.shops) {
        if (shop->state.httpRequest)
            shop->state.httpRequest->abandon();
    }
    // The process ends once the event loop is back: the transfers abandoned
    // have stopped by then.
    program.window.endProgram();
    for (Shop* shop : program.shops)
        stopShop(*shop);
}

void endProgram(Shop& shop) {
    if (shop.program != nullptr)
        endProgram(*shop.program);
}

void logOutShop(Shop& shop) {
    clearMarketplaceCookies(shop.cookies, shop.hosts.cookieDomain);
    shop.controls.log.info("the shop was logged out by the seller");
    stopShop(shop);
}

bool accountOpenInAnotherShop(const Shop& shop, std::string_view account) {
    if (shop.program == nullptr)
        return false;
    for (const Shop* other : shop.program->shops)
        if (other != &shop && other->state.accountName == account)
            return true;
    return false;
}

std::vector<std::string> shopsOpenLastTime(Program& program) {
    program.rememberedShops = loadOpenShops(program.settingsDirectory);
    return program.rememberedShops;
}

void rememberOpenShops(Program& program) {
    std::vector<std::string> accounts;
    for (const Shop* shop : program.shops) {
        const std::string& account =
            shop->state.accountName.empty() ? shop->state.awaitedAccount : shop->state.accountName;
        if (!account.empty() && std::ranges::find(accounts, account) == accounts.end())
            accounts.push_back(account);
    }
    if (accounts == program.rememberedShops)
        return;
    // A failed write is tried again at the next change, not after every handler.
    if (!saveOpenShops(program.settingsDirectory, accounts) && !program.shops.empty())
        program.shops.front()->controls.log.warning(
            "Config.ini could not be written: the open shops are not remembered");
    program.rememberedShops = std::move(accounts);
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
