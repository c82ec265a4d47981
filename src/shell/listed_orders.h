#pragma once
// A shop's listed orders as the shop bar and the history's due chart count
// them: the deal times looked up so far, and the shop's threshold.

#include <string>
#include <vector>

#include "core/shop.h"

namespace tesmira {

struct ListedOrders {
    std::string account;  // UTF-8, as the journal keeps it
    // The pending list's orders whose deal time is known; with
    // `automaticOnly`, only those automatic rating may take (not those of
    // buyers the seller rates by hand).
    std::vector<LocalTime> dealTimes;
    int autoRateDays = 0;  // none while automatic rating is off
};

ListedOrders listedOrdersOf(const Shop& shop, bool automaticOnly);

}  // namespace tesmira
