#pragma once
// The line that says what the program is doing: in the tray's tip always, on
// the tray icon as its colour, and in the status bar whenever the text there
// is stale. Every handler that changes a fact the line is made of shows it
// again; a line unchanged is not written twice.

#include <string>
#include <string_view>

#include "core/program.h"

namespace tesmira {

ActivityKind activityKind(const SharedState& state);

// The line for the state as it stands, GBK.
std::string activityLine(const SharedState& state);

// Shows the line. The status bar takes it when the kind of state changed, or
// when what stands there is the line before it or one of the progress texts
// that only held while something was read; a command's message stays until
// the state changes.
void showActivity(Program& program);

// The line that names a page the program cannot read.
std::string unreadableLine(PageKind page);

std::string_view connectionFailureWords(ConnectionFailure failure);
std::string_view pageName(PageKind page);

}  // namespace tesmira
