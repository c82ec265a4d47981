#pragma once
// Start-up, shutdown and the popup window's life.

#include "core/program.h"
#include "net/http_exchange.h"

namespace tesmira {

// The main window's created event: makes the one request object of the run,
// and clears away the temporary files that killed saves left a day or more ago.
void onMainWindowCreated(Shop& shop, const HttpRequestOptions& options);
// The request object follows redirects on the program's marketplace hosts only.
void createHttpRequest(Shop& shop, HttpRequestOptions options);

// The close button (and every other way the seller or the desktop ends the
// program): ends every shop's marketplace session, then the program. Once only.
void quitProgram(Program& program);
// Ends the program without touching the cookies: no handler of any shop runs
// after it, and no request goes out.
void endProgram(Program& program);
// The marketplace's error page in a shop's pane ends the program, as it did
// when there was one shop.
void endProgram(Shop& shop);
// "退出此店铺": the shop's session ends (its cookies cleared, as at the end),
// its work stops and its state goes; the other shops go on.
void logOutShop(Shop& shop);
// Whether another shop of the program holds a session of `account`.
bool accountOpenInAnotherShop(const Shop& shop, std::string_view account);
// The accounts of the shops open when the program last ran, in the bar's order.
std::vector<std::string> shopsOpenLastTime(Program& program);
// Writes the shops' accounts to Config.ini where they changed since it was
// last written: each logged-in shop's, and the account a shop still awaits.
void rememberOpenShops(Program& program);
// The exit routine: releases the shared state, in its order.
void releaseSharedState(SharedState& state);

// The popup pane opens the state's popupAddress; closing the window empties it.
void onPopupWindowCreated(const Shop& shop, LoginPane& popupBrowser);
void onPopupWindowDestroyed(Shop& shop);

}  // namespace tesmira
