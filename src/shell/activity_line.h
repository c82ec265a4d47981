#pragma once
// What the seller reads, computed from the facts: the state's line, in the
// status bar and the tray's tip; the tray icon, greyed whenever the program
// cannot rate; and a balloon on entering a state the seller must act on. The
// status bar shows a standing message (a command's answer, a word on the
// work) in place of the line while the state it was said in holds.
//
// Handlers change facts and say messages; `present` alone writes what the
// seller reads, once each handler has had its turn.

#include <string>
#include <string_view>

#include "core/shop.h"

namespace tesmira {

ActivityKind activityKind(const SharedState& state);

// The line for the state as it stands, GBK.
std::string activityLine(const SharedState& state);

// Whether the tray icon shows the program at work: it can rate.
bool activityWorking(const SharedState& state);

// Writes what changed of the status bar, the tip and the icon, and shows a
// balloon for a state entered that the seller must act on.
void present(Shop& shop);

}  // namespace tesmira
