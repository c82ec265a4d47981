#pragma once
// When the sold orders are read again while the program runs: in the usual
// rhythm after a reading that went well, sooner and sooner less often after
// readings that ended early, at once when the session is back after an
// interruption or the network comes back.

#include "core/shop.h"

namespace tesmira {

inline constexpr int resyncPeriodMs = 30 * 60 * 1000;
inline constexpr int resyncSoonMs = 1000;

// After a chain of requests: 1, 2, 4, 8, 16, then every 30 minutes while
// chains end early; back in the usual rhythm once a chain that read the sold
// orders ended well.
void scheduleResync(Shop& shop, bool endedWell, bool readSoldOrders);

// A resync at once, for a session that is back after an interruption.
void resyncSoon(Shop& shop);

// The wait before the next resync after `failures` chains ended early in a row.
int resyncDelayAfterFailures(int failures);

}  // namespace tesmira
