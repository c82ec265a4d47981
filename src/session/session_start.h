#pragma once

#include <string>

#include "core/program.h"

namespace tesmira {

// Turns the logged-in home page into a working session: the profile, the
// account's settings, the avatar in the title, icon and tray, then the
// sold-orders query from page 1. A page without the profile changes nothing.
Task<void> startSession(Program& program, std::string homePage);

}  // namespace tesmira
