#include "orders/request_chain.h"

#include "rating/journal_record.h"
#include "session/read_schedule.h"

namespace tesmira {

RequestChain::RequestChain(Program& program, ChainKind kind)
    : program_(program),
      kind_(kind),
      outermost_(!program.state.recovery.chainRunning),
      sessionNumber_(program.state.sessionNumber) {
    RecoveryState& recovery = program_.state.recovery;
    if (outermost_) {
        recovery.chainRunning = true;
        recovery.chainEndedEarly = false;
    }
}

RequestChain::~RequestChain() {
    RecoveryState& recovery = program_.state.recovery;
    // A chain whose frames go because the program ends schedules nothing.
    if (outermost_ && !outdated() && !program_.controls.handlers.closed()) {
        recovery.chainRunning = false;
        const bool readSoldOrders = kind_ == ChainKind::soldOrders;
        Activity& activity = program_.state.activity;
        activity.soldOrdersPage = activity.dealTimesRead = activity.dealTimesToRead = 0;
        if (readSoldOrders && !recovery.chainEndedEarly)
            activity.lastReadAt = program_.controls.clock.now().secondsSinceEpoch;
        scheduleResync(program_, !recovery.chainEndedEarly, readSoldOrders);
        // Counted again at each reading, so that a new day starts at 0.
        showRatedToday(program_);
    }
}

void RequestChain::endedEarly() {
    if (!outdated())
        program_.state.recovery.chainEndedEarly = true;
}

bool RequestChain::outdated() const {
    return program_.state.sessionNumber != sessionNumber_;
}

bool requestChainRunning(const Program& program) {
    return program.state.recovery.chainRunning;
}

}  // namespace tesmira
