#include "orders/rating_schedule.h"

#include <cstdlib>
#include <vector>

#include "orders/rating_backoff.h"
#include "pages/deal_time.h"
#include "pages/encode_form_value.h"
#include "rating/bad_rating_confirmation.h"
#include "rating/journal_record.h"
#include "rating/rate_order.h"
#include "session/session_lapse.h"
#include "settings/settings_store.h"
#include "text/decimal_text.h"
#include "text/gbk_texts.h"

namespace tesmira {

namespace {

enum class RowAfterTry { rated, gone, stays, staysAndHold };

// One due order's automatic rating; what becomes of its row.
Task<RowAfterTry> rateDueOrder(Program& program, std::string orderId, double days) {
    RecoveryState& recovery = program.state.recovery;
    const std::int64_t now = program.controls.clock.now().secondsSinceEpoch;
    const RatingAttempt attempt = co_await rateOrder(program, ListRole::pending, orderId,
                                                     RatingKind::good, RatingSource::automatic);
    if (attempt.outcome == RatingOutcome::confirmed || takenEarlier(recovery, orderId, attempt)) {
        recovery.ratingRetries.erase(orderId);
        co_return RowAfterTry::rated;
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
    noteRatingFailed(recovery, orderId, now, attempt);
    co_return attempt.outcome == RatingOutcome::noAnswer ? RowAfterTry::staysAndHold
                                                         : RowAfterTry::stays;
}

}  // namespace

Task<void> autoRateTick(Program& program) {
    Controls& c = program.controls;
    OrderList& list = c.pendingList;
    RecoveryState& recovery = program.state.recovery;
    c.autoRateTimer.setInterval(0);
    const std::int64_t now = c.clock.now().secondsSinceEpoch;
    int attempts = 0, rated = 0;
    // A marketplace that does not answer would hold the thread a time-out per
    // order: the first request without an answer leaves the rest to the next tick.
    bool holdRequests = sessionInterrupted(program);
    // A row that leaves the list takes its index with it: the next row moves up.
    for (int i = 0; i < list.rowCount();) {
        const std::string dealTime = list.cellText(i, PendingColumn::dealTime);
        if (dealTime.empty()) {
            ++i;
            continue;
        }
        const std::string orderId = list.cellText(i, PendingColumn::orderId);
        const std::string daysLeft = daysLeftText(c.clock, readTimeText(dealTime));
        const double days = leadingDecimal(daysLeft);
        if (!program.state.autoRateEnabled || days - program.state.autoRateDays >= -0.0000001 ||
            holdRequests || !mayTryRating(recovery, orderId, now)) {
            list.setCellText(i++, PendingColumn::daysLeft, daysLeft);
            continue;
        }
        // Rated before, perhaps before a restart: the marketplace may still
        // list it while it catches up, but no second rating goes out.
        if (confirmedInJournal(program, orderId)) {
            list.deleteRow(i);
            continue;
        }
        ++attempts;
        const RowAfterTry after = co_await rateDueOrder(program, orderId, days);
        rated += after == RowAfterTry::rated;
        if (after == RowAfterTry::rated || after == RowAfterTry::gone) {
            if (list.cellText(i, PendingColumn::orderId) == orderId)
                list.deleteRow(i);  // a confirmed rating took it already
            continue;
        }
        holdRequests = after == RowAfterTry::staysAndHold;
        list.setCellText(i++, PendingColumn::daysLeft, daysLeft);
    }
    std::erase_if(recovery.ratingRetries,
                  [&](const auto& retry) { return list.findRow(retry.first) < 0; });
    if (attempts > 0) {
        const std::string summary = "automatic ratings: " + std::to_string(rated) + " rated, " +
                                    std::to_string(attempts - rated) + " not";
        if (rated == attempts)
            c.log.info(summary);
        else
            c.log.warning(summary);
        c.statusBar.setText(1, autoRatedStatus(c.clock.now(), rated, attempts - rated));
        showRatedToday(program);
        showJournalUnavailable(program);
    }
    c.autoRateTimer.setInterval(autoRatePeriodMs);
}

void refreshTick(Program& program) {
    // A reload would clear the login form or the code the seller is typing.
    if (!sessionInterrupted(program)) {
        program.controls.loginBrowser.reload();
    }
    program.controls.refreshTimer.setInterval(300000);
}

Task<void> pendingDoubleClick(Program& program, std::string orderId) {
    if (orderId.empty() || program.controls.pendingList.findRow(orderId) < 0) {
        co_return;
    }
    program.state.activeListName = gbk::pendingListName;
    const RatingAttempt attempt = co_await rateOrder(program, ListRole::pending, orderId,
                                                     RatingKind::good, RatingSource::doubleClick);
    // The first design said nothing of a failed double click.
    program.controls.statusBar.setText(1, attempt.outcome == RatingOutcome::confirmed
                                              ? std::string(gbk::ratingDoneText)
                                              : ratingFailedText(attempt.outcome));
    showJournalUnavailable(program);
}

Task<void> ratedDoubleClick(Program& program, std::string orderId) {
    Controls& c = program.controls;
    if (orderId.empty() || c.ratedList.findRow(orderId) < 0) {
        co_return;
    }
    program.state.activeListName = gbk::ratedListName;
    // Handlers that ran while the seller decided may have rated it.
    std::vector<std::string> asked{orderId};
    const bool confirmed = co_await confirmBadRatings(program, std::move(asked));
    if (!confirmed || c.ratedList.findRow(orderId) < 0)
        co_return;
    // The row stays until the seller has seen the rating detail.
    const RatingAttempt attempt =
        co_await rateOrder(program, ListRole::rated, orderId, RatingKind::bad,
                           RatingSource::doubleClick, AfterConfirmed::keepRow);
    if (attempt.outcome != RatingOutcome::confirmed) {
        c.statusBar.setText(1, ratingFailedText(attempt.outcome));
        showJournalUnavailable(program);
        co_return;
    }
    program.state.popupAddress = "https://" + program.hosts.rateHost +
                                 "/RateDetailSeller.htm?parentTradeId=" + encodeFormValue(orderId);
    co_await c.handlers.waitFor(
        [&c](std::function<void()> closed) { c.popup.openPopupWindow(std::move(closed)); });
    // Handlers that ran while the popup was open may have moved the rows.
    c.ratedList.deleteRow(c.ratedList.findRow(orderId));
    c.statusBar.setText(1, gbk::badRatingsDoneText);
    showJournalUnavailable(program);
}

}  // namespace tesmira
