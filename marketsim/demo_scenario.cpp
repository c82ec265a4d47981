#include "demo_scenario.h"

namespace marketsim {

Scenario demoScenario(int orders, int shops) {
    Scenario scenario;
    // Newest half a day old, one every 9 hours: 36 orders reach back 13.6
    // days, so the oldest have under two days left.
    scenario.orders = Scenario::sampleOrders(orders, 0.5, 9);
    for (int shop = 1; shop < shops; ++shop) {
        scenario.moreShops.push_back(shopAccount(shop));
        const std::vector<SeedOrder> more = Scenario::sampleOrders(orders, 0.5, 9, shop);
        scenario.orders.insert(scenario.orders.end(), more.begin(), more.end());
    }
    return scenario;
}

}  // namespace marketsim
