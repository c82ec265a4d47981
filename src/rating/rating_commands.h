#pragma once

#include <string>
#include <vector>

#include "core/order_menu_target.h"
#include "core/shop.h"

namespace tesmira {

// The order menu's "rate selected orders": the orders that were selected in
// `list` when the menu opened over it, the last selected first, good from
// pendingList, bad (with the order's preset, else the general bad text) from
// ratedList, once the seller has confirmed them where the account asks
// for it. Rows rated leave their list; rows that failed stay, and the
// status bar says how many.
Task<void> rateSelectedOrders(Shop& shop, OrderMenuTarget target);

}  // namespace tesmira
