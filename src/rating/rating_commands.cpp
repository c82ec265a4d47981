#include "rating/rating_commands.h"

#include "rating/bad_rating_confirmation.h"
#include "rating/journal_record.h"
#include "rating/rate_order.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

// Rates the orders, the last selected first, each with its text. A row whose
// rating the marketplace did not confirm stays where it is; once a request
// gets no answer at all, the orders still to come are left as they are too,
// rather than waiting a time-out each. Returns how many were rated and how
// many not.
struct Tally {
    int rated = 0, failed = 0;
};

Task<Tally> rateEach(Shop& shop, ListRole list, std::vector<BadRatingToConfirm> orders) {
    const RatingKind kind = list == ListRole::pending ? RatingKind::good : RatingKind::bad;
    OrderList& rows = listOf(shop, list);
    Tally tally;
    bool answering = true;
    for (auto order = orders.rbegin(); order != orders.rend(); ++order) {
        if (rows.findRow(order->orderId) < 0) {
            continue;  // rated meanwhile, by a tick or a double click
        }
        if (!answering) {
            ++tally.failed;
            continue;
        }
        const RatingAttempt attempt = co_await rateOrder(shop, list, order->orderId, kind,
                                                         RatingSource::orderMenu, order->text);
        if (attempt.outcome == RatingOutcome::confirmed) {
            ++tally.rated;
        } else {
            ++tally.failed;
            answering = attempt.outcome != RatingOutcome::noAnswer;
        }
    }
    co_return tally;
}

}  // namespace

Task<void> rateSelectedOrders(Shop& shop, OrderMenuTarget target) {
    Controls& c = shop.controls;
    SharedState& state = shop.state;
    const ListRole list = target.list;
    std::vector<BadRatingToConfirm> orders;
    if (list == ListRole::rated) {
        auto confirmed = co_await confirmBadRatings(shop, target.orderIds);
        if (!confirmed) {
            state.activeListName.clear();
            co_return;
        }
        orders = std::move(*confirmed);
    } else {
        for (const std::string& orderId : target.orderIds) {
            auto text = pickGoodText(state);
            if (!text) {
                say(state.activity, noRatingTextText(state, RatingKind::good));
                state.activeListName.clear();
                co_return;
            }
            orders.push_back({orderId, {}, std::move(*text)});
        }
    }
    // A failed rating keeps its row and the status says how many failed; the
    // earlier versions dropped such rows and reported them all as rated.
    const Tally tally = co_await rateEach(shop, list, std::move(orders));
    const std::string_view allDone =
        list == ListRole::pending ? gbk::allOrdersRatedText : gbk::badRatingsDoneText;
    if (tally.failed > 0)
        say(state.activity, std::to_string(tally.failed) + std::string(gbk::ordersFailedSuffix));
    else if (tally.rated > 0)
        say(state.activity, std::string(allDone));
    else
        say(state.activity, std::string(gbk::ordersGoneText));  // rated before its turn came
    if (list == ListRole::rated && tally.rated + tally.failed > 0) {
        state.popupAddress = "https://" + shop.hosts.rateHost + "/myRate.htm";
        co_await c.handlers.waitFor(
            [&c](std::function<void()> closed) { c.popup.openPopupWindow(std::move(closed)); });
    }
    showJournalUnavailable(shop);
    state.activeListName.clear();
}

}  // namespace tesmira
