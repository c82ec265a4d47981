#include "rating/rating_commands.h"

#include "rating/bad_rating_confirmation.h"
#include "rating/journal_record.h"
#include "rating/rate_order.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

// Rates the orders, the last selected first. A row whose rating the
// marketplace did not confirm stays where it is; once a request gets no
// answer at all, the orders still to come are left as they are too, rather
// than waiting a time-out each. Returns how many were not rated.
Task<int> rateEach(Program& program, ListRole list, const std::vector<std::string>& orderIds) {
    const RatingKind kind = list == ListRole::pending ? RatingKind::good : RatingKind::bad;
    OrderList& rows = listOf(program, list);
    int failed = 0;
    bool answering = true;
    for (auto orderId = orderIds.rbegin(); orderId != orderIds.rend(); ++orderId) {
        if (rows.findRow(*orderId) < 0) {
            continue;  // rated meanwhile, by a tick or a double click
        }
        if (!answering) {
            ++failed;
            continue;
        }
        const RatingAttempt attempt =
            co_await rateOrder(program, list, *orderId, kind, RatingSource::orderMenu);
        if (attempt.outcome != RatingOutcome::confirmed) {
            ++failed;
            answering = attempt.outcome != RatingOutcome::noAnswer;
        }
    }
    co_return failed;
}

}  // namespace

Task<void> rateSelectedOrders(Program& program, OrderMenuTarget target) {
    Controls& c = program.controls;
    SharedState& state = program.state;
    const ListRole list = target.list;
    if (list == ListRole::rated) {
        const bool confirmed = co_await confirmBadRatings(program, target.orderIds);
        if (!confirmed) {
            state.activeListName.clear();
            co_return;
        }
    }
    // A failed rating keeps its row and the status says how many failed; the
    // first design dropped such rows and reported them all as rated.
    const int failed = co_await rateEach(program, list, target.orderIds);
    const std::string_view allDone =
        list == ListRole::pending ? gbk::allOrdersRatedText : gbk::badRatingsDoneText;
    say(state.activity, failed == 0
                            ? std::string(allDone)
                            : std::to_string(failed) + std::string(gbk::ordersFailedSuffix));
    if (list == ListRole::rated) {
        state.popupAddress = "https://" + program.hosts.rateHost + "/myRate.htm";
        co_await c.handlers.waitFor(
            [&c](std::function<void()> closed) { c.popup.openPopupWindow(std::move(closed)); });
    }
    showJournalUnavailable(program);
    state.activeListName.clear();
}

}  // namespace tesmira
