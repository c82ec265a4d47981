#include "orders/resync.h"

#include "orders/deadline_lookup.h"
#include "orders/rating_schedule.h"
#include "orders/request_chain.h"
#include "orders/sold_orders_query.h"
#include "session/read_schedule.h"

namespace tesmira {
namespace {

// Every page, with a pause between pages: a seller with thousands of orders
// keeps a window that answers. False when a page ended the query early.
Task<bool> readEveryPage(Program& program, const RequestChain& chain) {
    int pageNumber = 1;
    while (true) {
        switch (co_await querySoldOrdersPage(program, pageNumber)) {
            case QueryStep::nextPage:
                co_await program.controls.handlers.pause(pauseBetweenPagesMs);
                if (chain.outdated())
                    co_return false;
                continue;
            case QueryStep::endedEarly:
                co_return false;
            case QueryStep::lastPage:
            case QueryStep::overfullPage:
                co_return true;
        }
    }
}

}  // namespace

Task<void> resyncTick(Program& program) {
    Controls& c = program.controls;
    RecoveryState& recovery = program.state.recovery;
    c.resyncTimer.setInterval(0);
    if (program.state.accountName.empty() || recovery.sessionInterrupted) {
        co_return;  // the session's return sets the timer again
    }
    if (recovery.chainRunning) {
        recovery.resyncDeferred = true;  // the running chain's end sets the timer again
        co_return;
    }
    RequestChain chain(program, ChainKind::soldOrders);
    if (!co_await readEveryPage(program, chain) || !co_await lookUpDeadlines(program)) {
        chain.endedEarly();
        // The orders whose deal times are known go on being rated meanwhile.
        c.autoRateTimer.setInterval(autoRatePeriodMs);
    }
}

}  // namespace tesmira
