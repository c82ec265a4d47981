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

#include "core/program.h"

namespace tesmira {

ActivityKind activityKind(const SharedState& state);

// The line for the state as it stands, GBK.
std::string activityLine(const SharedState& state);

// Whether the tray icon shows the program at work: it can rate.
bool activityWorking(const SharedState& state);

// The shop as the tray and the bar name it: its account; before a login the
// account it held when the program last ran, or its place, marked 未登录.
std::string shopLabel(const Shop& shop);

// Writes what changed of the shop's status bar: its standing message, or its
// state's line.
void presentStatus(Shop& shop);

// Writes what changed of every shop's status bar, of the tray's tip (each
// shop's line) and of its icon (greyed while any shop cannot rate), and
// shows a balloon for a state a shop entered that the seller must act on,
// naming the shop.
void present(Program& program);

}  // namespace tesmira
