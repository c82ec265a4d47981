#pragma once
// The two timers and the double clicks on the order lists.

#include "app/program.h"

namespace tesmira {

inline constexpr int autoRatePeriodMs = 60000;

// Good-rates every pendingList order whose days left, as shown to one
// decimal, are under the threshold, and brings the others' days left up to
// date. A failed order waits before its next try; the tick ends its requests
// at the first that gets no answer, and makes none while the session is
// interrupted.
void autoRateTick(Program& program);
// Reloads the pane's page, unless the seller is logging in or typing a code there.
void refreshTick(Program& program);
// Rates the selected pendingList order good.
void pendingDoubleClick(Program& program);
// Rates the selected ratedList order bad, then shows its rating detail.
void ratedDoubleClick(Program& program);

}  // namespace tesmira
