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
Task<RowAfterTry> rateDueOrder(Program& program, std::string orderId, std::string text,
                               double days) {
    RecoveryState& recovery = program.state.recovery;
    const std::int64_t now = program.controls.clock.now().secondsSinceEpoch;
    const RatingAttempt attempt =
        co_await rateOrder(program, ListRole::pending, orderId, RatingKind::good,
                           RatingSource::automatic, std::move(text));
    if (attempt.outcome == RatingOutcome::confirmed || attempt.mayBeRatedAlready) {
        recovery.ratingRetries.erase(orderId);
        co_return attempt.mayBeRatedAlready ? RowAfterTry::mayBeRated : RowAfterTry::rated;
    }
    if (sessionInterrupted(program))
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
std::vector<DueOrder> dueOrders(Program& program, std::int64_t now) {
    OrderList& list = program.controls.pendingList;
    std::vector<DueOrder> due;
    for (int i = 0; i < list.rowCount();) {
        const std::string dealTime = list.cellText(i, PendingColumn::dealTime);
        if (dealTime.empty()) {
            ++i;
            continue;
        }
        const std::string orderId = list.cellText(i, PendingColumn::orderId);
        const std::string daysLeft = daysLeftText(program.controls.clock, readTimeText(dealTime));
        const double days = leadingDecimal(daysLeft);
        if (ratedByHandOnly(program.state, list.cellText(i, PendingColumn::buyerName))) {
            if (days < 0) {
                list.deleteRow(i);  // its rating period is over
                continue;
            }
        } else if (days - program.state.autoRateDays < -0.0000001 &&
                   mayTryRating(program.state.recovery, orderId, now)) {
            due.push_back({orderId, days});
        }
        list.setCellText(i++, PendingColumn::daysLeft, daysLeft);
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const DueOrder& a, const DueOrder& b) { return a.days < b.days; });
    return due;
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
Task<TickCount> rateDueOrders(Program& program) {
    Controls& c = program.controls;
    SharedState& state = program.state;
    const std::uint64_t session = state.sessionNumber;
    // A marketplace that does not answer would hold the thread a time-out
    // per order: the first request without an answer leaves the rest to the
    // next tick, and so does whatever a pause brought (a lapse, the seller's
    // pause, another account's login).
    // Without a good text that can be posted there is nothing to rate
    // with: the state line says which file to mend.
    const auto mayGoOn = [&] {
        return state.autoRateEnabled && !sessionInterrupted(program) &&
               state.sessionNumber == session && !goodTextsOf(state).empty();
    };
    int attempts = 0;
    TickCount count;
    markRatedByHandOnly(program);
    for (const DueOrder& order : dueOrders(program, c.clock.now().secondsSinceEpoch)) {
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
        if (confirmedInJournal(program, order.orderId)) {
            c.pendingList.deleteRow(row);
            continue;
        }
        ++attempts;
        const RowAfterTry after =
            co_await rateDueOrder(program, order.orderId, *pickGoodText(state), order.days);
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

Task<void> autoRateTick(Program& program) {
    Controls& c = program.controls;
    RecoveryState& recovery = program.state.recovery;
    // The timer runs on while a tick rates at its pace; a tick that falls due
    // meanwhile waits, one at most, and runs when the running one ends.
    if (program.state.autoRateRunning) {
        program.state.autoRateWaiting = true;
        co_return;
    }
    program.state.autoRateRunning = true;
    TickCount count;
    do {
        program.state.autoRateWaiting = false;
        const TickCount round = co_await rateDueOrders(program);
        count.rated += round.rated;
        count.failed += round.failed;
        count.mayBeRated += round.mayBeRated;
    } while (program.state.autoRateWaiting);
    program.state.autoRateRunning = false;
    std::erase_if(recovery.ratingRetries,
                  [&](const auto& retry) { return c.pendingList.findRow(retry.first) < 0; });
    if (count.tried()) {
        const std::string summary = "automatic ratings: " + std::to_string(count.rated) +
                                    " rated, " + std::to_string(count.failed) + " not";
        if (count.failed == 0)
            c.log.info(summary);
        else
            c.log.warning(summary);
        showRatedToday(program);
        sayProgress(program.state.activity,
                    autoRatedStatus(c.clock.now(), count.rated, count.failed));
        showJournalUnavailable(program);
    }
}

bool ratedByHandOnly(const SharedState& state, std::string_view buyerName) {
    return !buyerName.empty() && state.handRatedBuyers.contains(std::string(buyerName));
}

void markRatedByHandOnly(Program& program) {
    OrderList& list = program.controls.pendingList;
    for (int row = 0; row < list.rowCount(); ++row)
        list.setRowNote(row,
                        ratedByHandOnly(program.state, list.cellText(row, PendingColumn::buyerName))
                            ? gbk::handRatedRowNote
                            : std::string_view());
}

void refreshTick(Program& program) {
    // A reload would clear the login form or the code the seller is typing.
    if (!sessionInterrupted(program)) {
        program.controls.loginBrowser.reload();
    }
    program.controls.refreshTimer.setInterval(300000);
}

Task<void> pendingDoubleClick(Program& program, std::string orderId) {
    if (orderId.empty())
        co_return;
    // Rated, by a tick or another command, before this one's turn came.
    if (program.controls.pendingList.findRow(orderId) < 0) {
        say(program.state.activity, std::string(gbk::ordersGoneText));
        co_return;
    }
    program.state.activeListName = gbk::pendingListName;
    auto text = pickGoodText(program.state);
    if (!text) {
        say(program.state.activity, noRatingTextText(program.state, RatingKind::good));
        co_return;
    }
    const RatingAttempt attempt =
        co_await rateOrder(program, ListRole::pending, orderId, RatingKind::good,
                           RatingSource::doubleClick, std::move(*text));
    // The first design said nothing of a failed double click.
    say(program.state.activity, attempt.outcome == RatingOutcome::confirmed
                                    ? std::string(gbk::ratingDoneText)
                                    : ratingFailedText(attempt));
    showJournalUnavailable(program);
}

Task<void> ratedDoubleClick(Program& program, std::string orderId) {
    Controls& c = program.controls;
    if (orderId.empty())
        co_return;
    if (c.ratedList.findRow(orderId) < 0) {
        say(program.state.activity, std::string(gbk::ordersGoneText));
        co_return;
    }
    program.state.activeListName = gbk::ratedListName;
    std::vector<std::string> asked{orderId};
    auto confirmed = co_await confirmBadRatings(program, std::move(asked));
    if (!confirmed)
        co_return;
    // Handlers that ran while the seller decided may have rated it.
    if (c.ratedList.findRow(orderId) < 0) {
        say(program.state.activity, std::string(gbk::ordersGoneText));
        co_return;
    }
    // The row stays until the seller has seen the rating detail.
    const RatingAttempt attempt = co_await rateOrder(
        program, ListRole::rated, orderId, RatingKind::bad, RatingSource::doubleClick,
        confirmed->front().text, AfterConfirmed::keepRow);
    if (attempt.outcome != RatingOutcome::confirmed) {
        say(program.state.activity, ratingFailedText(attempt));
        showJournalUnavailable(program);
        co_return;
    }
    program.state.popupAddress = "https://" + program.hosts.rateHost +
                                 "/RateDetailSeller.htm?parentTradeId=" + encodeFormValue(orderId);
    co_await c.handlers.waitFor(
        [&c](std::function<void()> closed) { c.popup.openPopupWindow(std::move(closed)); });
    // Handlers that ran while the popup was open may have moved the rows.
    c.ratedList.deleteRow(c.ratedList.findRow(orderId));
    say(program.state.activity, std::string(gbk::badRatingsDoneText));
    showJournalUnavailable(program);
}

}  // namespace tesmira
