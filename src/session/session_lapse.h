#pragma once
// What happens when the seller's login session is interrupted: the
// marketplace sends a request to its login page (the session lapsed) or the
// pane shows a verification page.
// Until the seller is through, automatic ratings and resyncs wait, so that
// nothing asks a login page for data every minute; the tray says so once.

#include "core/shop.h"

namespace tesmira {

// The session lapsed: the pane is sent to the home page, which the
// marketplace turns into its login form.
void sessionLapsed(Shop& shop);
// The marketplace asks for a verification code in the pane.
void verificationAsked(Shop& shop);
// The pane is back on the marketplace's own pages after an interruption: the
// sold orders are read again at once and the ratings resume.
void sessionResumed(Shop& shop);

bool sessionInterrupted(const Shop& shop);

}  // namespace tesmira
