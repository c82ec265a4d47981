#pragma once
// Reading the sold orders again while the program runs, so that an order
// whose rating period opens after the session start is listed and rated, and
// so that one failed request does not end the program's work for the day.

#include "core/program.h"

namespace tesmira {

inline constexpr int resyncPeriodMs = 30 * 60 * 1000;
inline constexpr int resyncSoonMs = 1000;
inline constexpr int pauseBetweenPagesMs = 1000;

// The resync timer's tick: every page of the sold orders, with the window's
// events handled between pages, then the deal times of the rows that have
// none. Waits while another chain of requests runs or the session is
// interrupted.
Task<void> resyncTick(Program& program);

// After a chain of requests: 1, 2, 4, 8, 16, then every 30 minutes while
// chains end early; back in the usual rhythm once a chain that read the sold
// orders ended well.
void scheduleResync(Program& program, bool endedWell, bool readSoldOrders);

// A resync at once, for a session that is back after an interruption.
void resyncSoon(Program& program);

// The wait before the next resync after `failures` chains ended early in a row.
int resyncDelayAfterFailures(int failures);

}  // namespace tesmira
