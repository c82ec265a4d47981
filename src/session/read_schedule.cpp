#include "session/read_schedule.h"

#include <algorithm>

namespace tesmira {
namespace {

void setResyncTimer(Program& program, int milliseconds) {
    program.controls.resyncTimer.setInterval(milliseconds);
    program.state.activity.nextReadAt =
        program.controls.clock.now().secondsSinceEpoch + milliseconds / 1000;
}

}  // namespace

void scheduleResync(Program& program, bool endedWell, bool readSoldOrders) {
    RecoveryState& recovery = program.state.recovery;
    Timer& timer = program.controls.resyncTimer;
    if (program.state.accountName.empty()) {
        return;
    }
    if (!endedWell) {
        recovery.resyncDeferred = false;
        const int delay = resyncDelayAfterFailures(++recovery.resyncFailures);
        setResyncTimer(program, delay);
        program.controls.log.warning(
            "reading the orders ended early (" + std::to_string(recovery.resyncFailures) +
            " in a row); next try in " + std::to_string(delay / 60000) + " min");
        return;
    }
    // A lookup that ends well has not read the sold orders: the back-off goes
    // on until a query does.
    if (readSoldOrders) {
        recovery.resyncFailures = 0;
        program.controls.log.info(
            "orders read: " + std::to_string(program.controls.pendingList.rowCount()) +
            " to rate, " + std::to_string(program.controls.ratedList.rowCount()) +
            " rated by their buyers");
    }
    if (recovery.resyncDeferred) {
        recovery.resyncDeferred = false;
        setResyncTimer(program, resyncSoonMs);
    } else if (timer.interval() == 0) {
        setResyncTimer(program, resyncPeriodMs);
    }
    // A resync already set keeps its time: chains that the pane's pages start
    // must not push the next one back for ever.
}

void resyncSoon(Program& program) {
    program.state.recovery.resyncFailures = 0;
    setResyncTimer(program, resyncSoonMs);
}

int resyncDelayAfterFailures(int failures) {
    const int minutes = std::min(30, 1 << std::clamp(failures - 1, 0, 5));
    return minutes * 60 * 1000;
}

}  // namespace tesmira
