#pragma once
// The seller's switches over the account's ratings, from the tray's menu and
// the settings window: automatic rating paused or running, and whether a bad
// rating asks first. Each takes effect at once and is kept for the account;
// a switch that could not be written still holds for this run, and says so.

#include "core/shop.h"

namespace tesmira {

// True when the switch was saved for the next runs too.
bool switchAutoRating(Shop& shop, bool on);
bool switchBadRatingConfirmation(Shop& shop, bool on);

}  // namespace tesmira
