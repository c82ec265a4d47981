#pragma once
// What the window's shop bar shows of each shop: its name, the state its
// line tells, and how many of its listed orders fall due today.

#include <string>

#include "core/activity.h"
#include "core/shop.h"

namespace tesmira {

struct ShopBarEntry {
    std::string label;  // GBK, as the tray's tip names the shop
    ActivityKind kind;
    int dueToday = 0;  // listed orders whose rating period ends today
};

ShopBarEntry shopBarEntry(const Shop& shop);

}  // namespace tesmira
