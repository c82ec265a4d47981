#pragma once
// What the order menu's commands act on.

#include <string>
#include <vector>

#include "core/controls.h"

namespace tesmira {

// The list the seller right-clicked and the orders selected there then, in
// the list's order, with their buyers as the list showed them. Later clicks,
// and handlers that run before the menu's turn, change none of it.
struct OrderMenuTarget {
    ListRole list;
    std::vector<std::string> orderIds;
    std::vector<std::string> buyerNames;
};

}  // namespace tesmira
