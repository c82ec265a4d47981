#pragma once
// Follows the seller's login in the browser pane by the addresses of its
// pages. The first test that an address passes decides; the tests look for
// a host followed by a path anywhere in the address.
//
// Only a loaded home page from which the account's profile was read counts
// as a login: earlier versions took the navigation to the home page for
// one, so that a load that then failed hid the pane, and the page that says
// why, behind empty lists.

#include <string_view>

#include "core/shop.h"

namespace tesmira {

// Before the pane leaves for `address`: a page outside the marketplace is
// named above the pane, and its error page ends the program.
void aboutToNavigate(Shop& shop, std::string_view address);

// When a document of the pane has loaded; `html` is its document in GBK.
Task<void> documentLoaded(Shop& shop, std::string address, std::string html);

// Whether the pane's page must stay live whatever the window shows: before
// the session starts the seller logs in there, and while it is interrupted
// they log in again or type a code. Otherwise the page may be given back
// while the window is hidden: the pane's next load brings it back.
bool paneNeeded(const Shop& shop);

// The script that switches the marketplace's login page to its
// account-and-password form.
inline constexpr std::string_view switchToPasswordLoginScript =
    "var e = document.getElementById('J_Quick2Static'); if (e) e.click();";

}  // namespace tesmira
