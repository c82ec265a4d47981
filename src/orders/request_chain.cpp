/*
 * RequestChain marks one chain of the program's requests in the shared recovery state. The chain
 * built while none runs is the outermost; chains built inside it change nothing, and only the
 * outermost one's end clears the running flag, zeroes the progress counts and schedules the next
 * resync by whether any step called endedEarly.
 */
#include "orders/request_chain.h"

#include "rating/journal_record.h"
#include "session/read_schedule.h"

namespace tesmira {

RequestChain::RequestChain(Shop& shop, ChainKind kind)
    : shop_(shop),
      kind_(kind),
      outermost_(!shop.state.recovery.chainRunning),
      sessionNumber_(shop.state.sessionNumber) {
    RecoveryState& recovery = shop_.state.recovery;
    if (outermost_) {
        recovery.chainRunning = true;
        // Cleared so that an early end left by the previous chain does not count against this one.
        recovery.chainEndedEarly = false;
    }
}

RequestChain::~RequestChain() {
    RecoveryState& recovery = shop_.state.recovery;
    // A chain whose frames go because the program ends schedules nothing.
    if (outermost_ && !outdated() && !shop_.controls.handlers.closed()) {
        recovery.chainRunning = false;
        const bool readSoldOrders = kind_ == ChainKind::soldOrders;
        Activity& activity = shop_.state.activity;
        activity.soldOrdersPage = activity.dealTimesRead = activity.dealTimesToRead = 0;
        // Only a sold-orders read that ran to its end counts as the last reading.
        if (readSoldOrders && !recovery.chainEndedEarly)
            activity.lastReadAt = shop_.controls.clock.now().secondsSinceEpoch;
        scheduleResync(shop_, !recovery.chainEndedEarly, readSoldOrders);
        // Counted again at each reading, so that a new day starts at 0.
        showRatedToday(shop_);
    }
}

void RequestChain::endedEarly() {
    if (!outdated())
        shop_.state.recovery.chainEndedEarly = true;
}

bool RequestChain::outdated() const {
    return shop_.state.sessionNumber != sessionNumber_;
}

bool requestChainRunning(const Shop& shop) {
    return shop.state.recovery.chainRunning;
}

}  // namespace tesmira
