#pragma once

#include <string>

#include "core/shop.h"

namespace tesmira {

// Turns the logged-in home page into a working session: the profile, the
// account's settings, the avatar in the title, icon and tray, then the
// sold-orders query from page 1. A page without the profile changes nothing.
// A home page of another account than the session's (the seller logged in
// as another shop) starts the session again for that account: the lists and
// every retry and back-off of the old one are dropped first, so that none of
// its orders or texts reach the new session.
Task<void> startSession(Shop& shop, std::string homePage);

// Whether a home page names another account than the running session's.
bool namesAnotherAccount(const Shop& shop, std::string_view homePage);
// Whether a home page's profile names the running session's account.
bool homePageOfTheSession(const Shop& shop, std::string_view homePage);

// The seller is logged in: the pane goes behind the two lists and their
// captions.
void showOrderLists(Shop& shop);

}  // namespace tesmira
