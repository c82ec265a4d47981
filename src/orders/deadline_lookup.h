#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/shop.h"

namespace tesmira {

// Fetches the deal time of every pendingList row that has none, one order
// detail page a second, writes it and the days left, sorts the list by deal
// time and starts both timers. Stops at the first page that fails and sends
// the pane to a trade page, whose load resumes the lookup (login watcher).
// True when every row was done. Other handlers run in its pauses.
Task<bool> lookUpDeadlines(Shop& shop);

// Sorts pendingList by the time texts of `column`, earliest first.
void sortPendingByTime(Shop& shop, int column);

}  // namespace tesmira
