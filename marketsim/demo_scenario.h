#pragma once
// The demo's marketplace: the seeded account, and as many more shops as
// asked, each with a few dozen orders, the oldest within two days of their
// deadline.

#include "scenario.h"

namespace marketsim {

Scenario demoScenario(int orders = 36, int shops = 1);

}  // namespace marketsim
