#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shop.h"

namespace tesmira {

// Reads the unrated sold orders from `pageNumber` on into the two lists, page
// after page while a page brings exactly 15, then runs the deadline lookup.
Task<void> querySoldOrders(Shop& shop, int pageNumber);

enum class QueryStep {
    nextPage,      // 15 rows: another page may follow
    lastPage,      // fewer: the deal times come next
    overfullPage,  // more than a page holds: the timers run, no lookup follows
    endedEarly,    // no answer (the pane goes to the sold-items page) or no page data
};

// One page of the query: stops both timers, asks for the page and files its
// new rows at the top of their list. On `nextPage`, `pageNumber` is the page
// to ask for next.
Task<QueryStep> querySoldOrdersPage(Shop& shop, int& pageNumber);

}  // namespace tesmira
