#include "session/read_schedule.h"

#include <algorithm>

namespace tesmira {
namespace {

void setResyncTimer(Shop& shop, int milliseconds) {
    shop.controls.resyncTimer.setInterval(milliseconds);
    shop.state.activity.nextReadAt =
        shop.controls.clock.now().secondsSinceEpoch + milliseconds / 1000;
}

}  // namespace

void scheduleResync(Shop& shop, bool endedWell, bool readSoldOrders) {
    RecoveryState& recovery = shop.state.recovery;
    Timer& timer = shop.controls.resyncTimer;
    if (shop.state.accountName.empty()) {
        return;
    }
    if (!endedWell) {
        recovery.resyncDeferred = false;
        const int delay = resyncDelayAfterFailures(++recovery.resyncFailures);
        setResyncTimer(shop, delay);
        shop.controls.log.warning(
            "reading the orders ended early (" + std::to_string(recovery.resyncFailures) +
            " in a row); next try in " + std::to_string(delay / 60000) + " min");
        return;
    }
    // A lookup that ends well has not read the sold orders: the back-off goes
    // on until a query does.
    if (readSoldOrders) {
        recovery.resyncFailures = 0;
        shop.controls.log.info(
            "orders read: " + std::to_string(shop.controls.pendingList.rowCount()) + " to rate, " +
            std::to_string(shop.controls.ratedList.rowCount()) + " rated by their buyers");
    }
    if (recovery.resyncDeferred) {
        recovery.resyncDeferred = false;
        setResyncTimer(shop, resyncSoonMs);
    } else if (timer.interval() == 0) {
        setResyncTimer(shop, resyncPeriodMs);
    }
    // A resync already set keeps its time: chains that the pane's pages start
    // must not push the next one back for ever.
}

void resyncSoon(Shop& shop) {
    shop.state.recovery.resyncFailures = 0;
    setResyncTimer(shop, resyncSoonMs);
}

int resyncDelayAfterFailures(int failures) {
    const int minutes = std::min(30, 1 << std::clamp(failures - 1, 0, 5));
    return minutes * 60 * 1000;
}

}  // namespace tesmira
