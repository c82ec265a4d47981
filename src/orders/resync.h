#pragma once
// Reading the sold orders again while the program runs, so that an order
// whose rating period opens after the session start is listed and rated, and
// so that one failed request does not end the program's work for the day.

#include "core/shop.h"
#include "session/read_schedule.h"

namespace tesmira {

inline constexpr int pauseBetweenPagesMs = 1000;

// The resync timer's tick: every page of the sold orders, with the window's
// events handled between pages, then the deal times of the rows that have
// none. Waits while another chain of requests runs or the session is
// interrupted.
Task<void> resyncTick(Shop& shop);

}  // namespace tesmira
