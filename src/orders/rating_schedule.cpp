#include "orders/rating_schedule.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "pages/deal_time.h"
#include "pages/encode_form_value.h"
#include "rating/bad_rating_confirmation.h"
#include "rating/journal_record.h"
#include "rating/rate_order.h"
#include "rating/rating_backoff.h"
#include "session/session_lapse.h"
#include "settings/settings_store.h"
#include "text/decimal_text.h"
#include "text/gbk_texts.h"

namespace tesmira {

namespace {

enum class RowAfterTry { rated, mayBeRated, gone, stays, staysAndHold };

// One due order's automatic rating; what becomes of its row.
Task<RowAfterTry> rateDueOrder(Shop& shop, std::string orderId, std::string text, double days) {
    RecoveryState& recovery = shop.state.recovery;
    const std::int64_t now = shop.controls.clock.now().secondsSinceEpoch;
    const RatingAttempt attempt =
        co_await rateOrder(shop, ListRole::pending, orderId, RatingKind::good,
                           RatingSource::automatic, std::move(text));
    if (attempt.outcome == RatingOutcome::confirmed || attempt.mayBeRatedAlready) {
        recovery.ratingRetries.erase(orderId);
        co_return attempt.mayBeRatedAlready ? RowAfterTry::mayBeRated : RowAfterTry::rated;
    }
    if (sessionInterrupted(shop))
        co_return RowAfterTry::staysAndHold;  // the lapse is no fault of the order's
    if (days < 0) {
        // The rating period is over: the order can no longer be rated.
        recovery.ratingRetries.erase(orderId);
        co_return RowAfterTry::gone;
    }
    // Not confirmed (a refused form, a lost answer): the row stays, as no
    // later query lists an order again once its row is gone.
    noteRatingFailed(recovery, orderId, now);
    co_return attempt.outcome == RatingOutcome::noAnswer ? RowAfterTry::staysAndHold
                                                         : RowAfterTry::stays;
}

}  // namespace

namespace {

struct DueOrder {
    std::string orderId;
    double days;
};

// Brings every row's days left up to date and returns the orders due now,
// the fewest days left first, so that the pace between ratings never costs
// an order its rating. Rows of buyers the seller rates by hand are marked
// and left, and go once their rating period is over.
std::vector<DueOrder> dueOrders(Shop& shop, std::int64_t now) {
    OrderList& list = shop.controls.pendingList;
    std::vector<DueOrder> due;
    for (int i = 0; i < list.rowCount();) {
        const std::string dealTime = list.cellText(i, PendingColumn::dealTime);
        if (dealTime.empty()) {
            ++i;
            continue;
        }
        const std::string orderId = list.cellText(i, PendingColumn::orderId);
        const std::string daysLeft = daysLeftText(shop.controls.clock, readTimeText(dealTime));
        const double days = leadingDecimal(daysLeft);
        if (ratedByHandOnly(shop.state, list.cellText(i, PendingColumn::buyerName))) {
            if (days < 0) {
                list.deleteRow(i);  // its rating period is over
                continue;
            }
        } else if (days - shop.state.autoRateDays < -0.0000001 &&
                   mayTryRating(shop.state.recovery, orderId, now)) {
            due.push_back({orderId, days});
        }
        list.setCellText(i++, PendingColumn::daysLeft, daysLeft);
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const DueOrder& a, const DueOrder& b) { return a.days < b.days; });
    return due;
}

// The rated list's days left move on with the clock too; its rows go with
// the read that no longer lists them.
void showRatedDaysLeft(Shop& shop) {
    OrderList& rated = shop.controls.ratedList;
    for (int i = 0; i < rated.rowCount(); ++i) {
        const std::string dealTime = rated.cellText(i, RatedColumn::dealTime);
        if (!dealTime.empty())
            rated.setCellText(i, RatedColumn::daysLeft,
                              daysLeftText(shop.controls.clock, readTimeText(dealTime)));
    }
}

int paceMs(SharedState& state) {
    return std::uniform_int_distribution<int>(autoRatePaceMinMs, autoRatePaceMaxMs)(state.random);
}

// How a round of the tick went.
struct TickCount {
    int rated = 0, failed = 0;
    int mayBeRated = 0;  // rated, most likely, by an earlier post: neither of the others
    bool tried() const { return rated + failed + mayBeRated > 0; }
};

// One round of the tick: the due orders rated one after another, a pause of
// a few seconds between two, in which the seller's input and the other
// handlers run. An order that may have been rated by an earlier post counts
// neither as rated nor as failed.
Task<TickCount> rateDueOrders(Shop& shop) {
    Controls& c = shop.controls;
    SharedState& state = shop.state;
    const std::uint64_t session = state.sessionNumber;
    // A marketplace that does not answer would hold the thread a time-out
    // per order: the first request without an answer leaves the rest to the
    // next tick, and so does whatever a pause brought (a lapse, the seller's
    // pause, another account's login).
    // Without a good text that can be posted there is nothing to rate
    // with: the state line says which file to mend.
    const auto mayGoOn = [&] {
        return state.autoRateEnabled && !sessionInterrupted(shop) &&
               state.sessionNumber == session && !goodTextsOf(state).empty();
    };
    int attempts = 0;
    TickCount count;
    markRatedByHandOnly(shop);
    showRatedDaysLeft(shop);
    for (const DueOrder& order : dueOrders(shop, c.clock.now().secondsSinceEpoch)) {
        if (!mayGoOn())
            break;
        if (attempts > 0) {
            co_await c.handlers.pause(paceMs(state));
            if (!mayGoOn())
                break;
        }
        // The pause may have moved the rows, rated this one by hand, or put
        // its buyer on the list of those rated by hand.
        const int row = c.pendingList.findRow(order.orderId);
        if (row < 0 ||
            ratedByHandOnly(state, c.pendingList.cellText(row, PendingColumn::buyerName)))
            continue;
        // Rated before, perhaps before a restart: the marketplace may still
        // list it while it catches up, but no second rating goes out.
        if (confirmedInJournal(shop, order.orderId)) {
            c.pendingList.deleteRow(row);
            continue;
        }
        ++attempts;
        const RowAfterTry after =
            co_await rateDueOrder(shop, order.orderId, *pickGoodText(state), order.days);
        count.rated += after == RowAfterTry::rated;
        count.mayBeRated += after == RowAfterTry::mayBeRated;
        count.failed += after != RowAfterTry::rated && after != RowAfterTry::mayBeRated;
        const int rowAfter = c.pendingList.findRow(order.orderId);
        if (after != RowAfterTry::stays && after != RowAfterTry::staysAndHold) {
            if (rowAfter >= 0)
                c.pendingList.deleteRow(rowAfter);  // a confirmed rating took it already
            continue;
        }
        if (after == RowAfterTry::staysAndHold)
            break;
    }
    co_return count;
}

}  // namespace

Task<void> autoRateTick(Shop& shop) {
    Controls& c = shop.controls;
    RecoveryState& recovery = shop.state.recovery;
    // The timer runs on while a tick rates at its pace; a tick that falls due
    // meanwhile waits, one at most, and runs when the running one ends.
    if (shop.state.autoRateRunning) {
        shop.state.autoRateWaiting = true;
        co_return;
    }
    shop.state.autoRateRunning = true;
    TickCount count;
    do {
        shop.state.autoRateWaiting = false;
        const TickCount round = co_await rateDueOrders(shop);
        count.rated += round.rated;
        count.failed += round.failed;
        count.mayBeRated += round.mayBeRated;
    } while (shop.state.autoRateWaiting);
    shop.state.autoRateRunning = false;
    std::erase_if(recovery.ratingRetries,
                  [&](const auto& retry) { return c.pendingList.findRow(retry.first) < 0; });
    if (count.tried()) {
        const std::string summary = "automatic ratings: " + std::to_string(count.rated) +
                                    " rated, " + std::to_string(count.failed) + " not";
        if (count.failed == 0)
            c.log.info(summary);
        else
            c.log.warning(summary);
        showRatedToday(shop);
        sayProgress(shop.state.activity, autoRatedStatus(c.clock.now(), count.rated, count.failed));
        showJournalUnavailable(shop);
    }
}

bool ratedByHandOnly(const SharedState& state, std::string_view buyerName) {
    return !buyerName.empty() && state.handRatedBuyers.contains(std::string(buyerName));
}

void markRatedByHandOnly(Shop& shop) {
    OrderList& list = shop.controls.pendingList;
    for (int row = 0; row < list.rowCount(); ++row)
        list.setRowNote(row,
                        ratedByHandOnly(shop.state, list.cellText(row, PendingColumn::buyerName))
                            ? gbk::handRatedRowNote
                            : std::string_view());
}

void refreshTick(Shop& shop) {
    // A reload would clear the login form or the code the seller is typing.
    if (!sessionInterrupted(shop)) {
        shop.controls.loginBrowser.reload();
    }
    shop.controls.refreshTimer.setInterval(300000);
}

Task<void> pendingDoubleClick(Shop& shop, std::string orderId) {
    if (orderId.empty())
        co_return;
    // Rated, by a tick or another command, before this one's turn came.
    if (shop.controls.pendingList.findRow(orderId) < 0) {
        say(shop.state.activity, std::string(gbk::ordersGoneText));
        co_return;
    }
    shop.state.activeListName = gbk::pendingListName;
    auto text = pickGoodText(shop.state);
    if (!text) {
        say(shop.state.activity, noRatingTextText(shop.state, RatingKind::good));
        co_return;
    }
    const RatingAttempt attempt =
        co_await rateOrder(shop, ListRole::pending, orderId, RatingKind::good,
                           RatingSource::doubleClick, std::move(*text));
    // Earlier versions said nothing of a failed double click.
    say(shop.state.activity, attempt.outcome == RatingOutcome::confirmed
                                 ? std::string(gbk::ratingDoneText)
                                 : ratingFailedText(attempt));
    showJournalUnavailable(shop);
}

Task<void> ratedDoubleClick(Shop& shop, std::string orderId) {
    Controls& c = shop.controls;
    if (orderId.empty())
        co_return;
    if (c.ratedList.findRow(orderId) < 0) {
        say(shop.state.activity, std::string(gbk::ordersGoneText));
        co_return;
    }
    shop.state.activeListName = gbk::ratedListName;
    std::vector<std::string> asked{orderId};
    auto confirmed = co_await confirmBadRatings(shop, std::move(asked));
    if (!confirmed)
        co_return;
    // Handlers that ran while the seller decided may have rated it.
    if (c.ratedList.findRow(orderId) < 0) {
        say(shop.state.activity, std::string(gbk::ordersGoneText));
        co_return;
    }
    // The row stays until the seller has seen the rating detail.
    const RatingAttempt attempt = co_await rateOrder(
        shop, ListRole::rated, orderId, RatingKind::bad, RatingSource::doubleClick,
        confirmed->front().text, AfterConfirmed::keepRow);
    if (attempt.outcome != RatingOutcome::confirmed) {
        say(shop.state.activity, ratingFailedText(attempt));
        showJournalUnavailable(shop);
        co_return;
    }
    shop.state.popupAddress = "https://" + shop.hosts.rateHost +
                              "/RateDetailSeller.htm?parentTradeId=" + encodeFormValue(orderId);
    co_await c.handlers.waitFor(
        [&c](std::function<void()> closed) { c.popup.openPopupWindow(std::move(closed)); });
    // Handlers that ran while the popup was open may have moved the rows.
    c.ratedList.deleteRow(c.ratedList.findRow(orderId));
    say(shop.state.activity, std::string(gbk::badRatingsDoneText));
    showJournalUnavailable(shop);
}

}  // namespace tesmira
