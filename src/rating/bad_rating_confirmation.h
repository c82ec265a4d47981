#pragma once
// The seller's word before bad ratings go out: the marketplace takes none
// back, and a double click or a menu item is easily given by mistake.

#include <string>
#include <vector>

#include "core/program.h"

namespace tesmira {

// Asks the seller whether the ratedList orders `orderIds` are to be rated bad,
// naming each buyer with the text that would go out (the order's preset,
// else the general bad text). The turn passes on while the seller decides.
// True at once when the account asks for no confirmation; false when the
// seller cancels, and the status bar then says that nothing went out.
Task<bool> confirmBadRatings(Program& program, std::vector<std::string> orderIds);

}  // namespace tesmira
