#include "orders/request_chain.h"

#include "orders/resync.h"

namespace tesmira {

RequestChain::RequestChain(Program& program, ChainKind kind)
    : program_(program), kind_(kind), outermost_(!program.state.recovery.chainRunning) {
    RecoveryState& recovery = program_.state.recovery;
    if (outermost_) {
        recovery.chainRunning = true;
        recovery.chainEndedEarly = false;
    }
}

RequestChain::~RequestChain() {
    RecoveryState& recovery = program_.state.recovery;
    // A chain whose frames go because the program ends schedules nothing.
    if (outermost_ && !program_.controls.handlers.closed()) {
        recovery.chainRunning = false;
        scheduleResync(program_, !recovery.chainEndedEarly, kind_ == ChainKind::soldOrders);
    }
}

void RequestChain::endedEarly() {
    program_.state.recovery.chainEndedEarly = true;
}

bool requestChainRunning(const Program& program) {
    return program.state.recovery.chainRunning;
}

}  // namespace tesmira
