#pragma once
// The two timers and the double clicks on the order lists.

#include <string>
#include <string_view>

#include "core/shop.h"

namespace tesmira {

inline constexpr int autoRatePeriodMs = 60000;
// Between two automatic ratings of one tick, so that they do not come in a
// burst the marketplace's risk controls would notice.
inline constexpr int autoRatePaceMinMs = 3000, autoRatePaceMaxMs = 10000;

// Good-rates every pendingList order whose days left, as shown to one
// decimal, are under the threshold, the fewest days left first, with a pause
// of 3 to 10 seconds between two ratings in which other handlers run; and
// brings every row's days left up to date. While the seller has paused
// automatic rating it only does the latter, and it leaves the orders of
// buyers rated by hand only. A failed order waits before its next try; the
// tick ends its requests at the first that gets no answer, and makes none
// while the session is interrupted. A tick that falls due while one runs
// waits for it.
Task<void> autoRateTick(Shop& shop);
// Marks the pendingList rows of buyers rated by hand only.
void markRatedByHandOnly(Shop& shop);
bool ratedByHandOnly(const SharedState& state, std::string_view buyerName);
// Reloads the pane's page, unless the seller is logging in or typing a code there.
void refreshTick(Shop& shop);
// Rates the pendingList order the seller double-clicked good; an empty
// `orderId` (no row selected) does nothing.
Task<void> pendingDoubleClick(Shop& shop, std::string orderId);
// Rates the ratedList order the seller double-clicked bad, once confirmed
// where the account asks for it, then shows its rating detail.
Task<void> ratedDoubleClick(Shop& shop, std::string orderId);

}  // namespace tesmira
