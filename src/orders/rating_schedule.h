#pragma once
// The two timers and the double clicks on the order lists.

#include <string>

#include "core/program.h"

namespace tesmira {

inline constexpr int autoRatePeriodMs = 60000;

// Good-rates every pendingList order whose days left, as shown to one
// decimal, are under the threshold, and brings the others' days left up to
// date; while the seller has paused automatic rating, it only does the
// latter. A failed order waits before its next try; the tick ends its requests
// at the first that gets no answer, and makes none while the session is
// interrupted.
Task<void> autoRateTick(Program& program);
// Reloads the pane's page, unless the seller is logging in or typing a code there.
void refreshTick(Program& program);
// Rates the pendingList order the seller double-clicked good; an empty
// `orderId` (no row selected) does nothing.
Task<void> pendingDoubleClick(Program& program, std::string orderId);
// Rates the ratedList order the seller double-clicked bad, once confirmed
// where the account asks for it, then shows its rating detail.
Task<void> ratedDoubleClick(Program& program, std::string orderId);

}  // namespace tesmira
