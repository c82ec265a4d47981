#pragma once
// The seller's word before bad ratings go out: the marketplace takes none
// back, and a double click or a menu item is easily given by mistake.

#include <optional>
#include <string>
#include <vector>

#include "core/shop.h"

namespace tesmira {

// The bad ratings of the ratedList orders `orderIds`, each with the text it
// would carry (the order's preset, else the general bad text), once the
// seller has said yes to them, naming each buyer with that text; the turn
// passes on while the seller decides. What the seller confirmed is what goes
// out: the texts come with the answer. At once where the account asks for no
// confirmation. None when the seller cancels, or when an order has no text
// that can be posted; the status bar then says that nothing went out, and why.
Task<std::optional<std::vector<BadRatingToConfirm>>> confirmBadRatings(
    Shop& shop, std::vector<std::string> orderIds);

}  // namespace tesmira
