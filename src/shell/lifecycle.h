#pragma once
// Start-up, shutdown and the popup window's life.

#include "core/shop.h"
#include "net/http_exchange.h"

namespace tesmira {

// The main window's created event: makes the one request object of the run,
// and clears away the temporary files that killed saves left a day or more ago.
void onMainWindowCreated(Shop& shop, const HttpRequestOptions& options);
// The request object follows redirects on the program's marketplace hosts only.
void createHttpRequest(Shop& shop, HttpRequestOptions options);

// The close button (and every other way the seller or the desktop ends the
// program): ends the marketplace session, then the program. Once only.
void quitProgram(Shop& shop);
// Ends the program without touching the cookies (the marketplace's error
// page): no handler runs after it, and no request goes out.
void endProgram(Shop& shop);
// The exit routine: releases the shared state, in its order.
void releaseSharedState(SharedState& state);

// The popup pane opens the state's popupAddress; closing the window empties it.
void onPopupWindowCreated(const Shop& shop, LoginPane& popupBrowser);
void onPopupWindowDestroyed(Shop& shop);

}  // namespace tesmira
