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
Task<bool> readEveryPage(Shop& shop, const RequestChain& chain) {
    int pageNumber = 1;
    while (true) {
        switch (co_await querySoldOrdersPage(shop, pageNumber)) {
            case QueryStep::nextPage:
                co_await shop.controls.handlers.pause(pauseBetweenPagesMs);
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

Task<void> resyncTick(Shop& shop) {
    Controls& c = shop.controls;
    RecoveryState& recovery = shop.state.recovery;
    c.resyncTimer.setInterval(0);
    if (shop.state.accountName.empty() || recovery.sessionInterrupted) {
        co_return;  // the session's return sets the timer again
    }
    if (recovery.chainRunning) {
        recovery.resyncDeferred = true;  // the running chain's end sets the timer again
        co_return;
    }
    RequestChain chain(shop, ChainKind::soldOrders);
    if (!co_await readEveryPage(shop, chain) || !co_await lookUpDeadlines(shop)) {
        chain.endedEarly();
        // The orders whose deal times are known go on being rated meanwhile.
        c.autoRateTimer.setInterval(autoRatePeriodMs);
    }
}

}  // namespace tesmira
