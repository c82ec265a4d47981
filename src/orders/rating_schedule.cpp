#include "orders/rating_schedule.h"

#include <cstdlib>
#include <vector>

#include "journal/journal_record.h"
#include "orders/deal_time.h"
#include "orders/rating_backoff.h"
#include "rating/encode_form_value.h"
#include "rating/submit_rating.h"
#include "session/session_lapse.h"
#include "settings/settings_store.h"
#include "text/decimal_text.h"
#include "text/gbk_texts.h"

namespace tesmira {

namespace {

enum class RowAfterTry { rated, gone, stays, staysAndHold };

// One due order's automatic rating, journalled; what becomes of its row.
RowAfterTry rateDueOrder(Program& program, int row, double days) {
    OrderList& list = program.controls.pendingList;
    RecoveryState& recovery = program.state.recovery;
    const std::int64_t now = program.controls.clock.now().secondsSinceEpoch;
    const std::string orderId = list.cellText(row, 0);
    const RatingAttempt attempt = attemptRating(program, orderId, program.state.goodRateText, "1");
    journalRatingAttempt(program, RatingSource::automatic, orderId, list.cellText(row, 1), true,
                         program.state.goodRateText, attempt);
    if (attempt.outcome == RatingOutcome::confirmed || takenEarlier(recovery, orderId, attempt)) {
        recovery.ratingRetries.erase(orderId);
        return RowAfterTry::rated;
    }
    if (sessionInterrupted(program))
        return RowAfterTry::staysAndHold;  // the lapse is no fault of the order's
    if (days < 0) {
        // The rating period is over: the order can no longer be rated.
        recovery.ratingRetries.erase(orderId);
        return RowAfterTry::gone;
    }
    // Not confirmed (a refused form, a lost answer): the row stays, as no
    // later query lists an order again once its row is gone.
    noteRatingFailed(recovery, orderId, now, attempt);
    return attempt.outcome == RatingOutcome::noAnswer ? RowAfterTry::staysAndHold
                                                      : RowAfterTry::stays;
}

}  // namespace

void autoRateTick(Program& program) {
    Controls& c = program.controls;
    OrderList& list = c.pendingList;
    RecoveryState& recovery = program.state.recovery;
    c.autoRateTimer.setInterval(0);
    const std::int64_t now = c.clock.now().secondsSinceEpoch;
    const int rowCount = list.rowCount();
    std::vector<int> removed;  // highest index first, so deletions keep the rest valid
    int attempts = 0, rated = 0;
    // A marketplace that does not answer would hold the thread a time-out per
    // order: the first request without an answer leaves the rest to the next tick.
    bool holdRequests = sessionInterrupted(program);
    for (int i = 0; i < rowCount; ++i) {
        const std::string dealTime = list.cellText(i, 2);
        if (dealTime.empty()) {
            continue;
        }
        const std::string daysLeft = daysLeftText(c.clock, readTimeText(dealTime));
        const double days = leadingDecimal(daysLeft);
        if (days - program.state.autoRateDays >= -0.0000001 || holdRequests ||
            !mayTryRating(recovery, list.cellText(i, 0), now)) {
            list.setCellText(i, 3, daysLeft);
            continue;
        }
        // Rated before, perhaps before a restart: the marketplace may still
        // list it while it catches up, but no second rating goes out.
        if (confirmedInJournal(program, list.cellText(i, 0))) {
            removed.insert(removed.begin(), i);
            continue;
        }
        ++attempts;
        const RowAfterTry after = rateDueOrder(program, i, days);
        rated += after == RowAfterTry::rated;
        if (after == RowAfterTry::rated || after == RowAfterTry::gone) {
            removed.insert(removed.begin(), i);
            continue;
        }
        holdRequests = after == RowAfterTry::staysAndHold;
        list.setCellText(i, 3, daysLeft);
    }
    for (const int row : removed) {
        list.deleteRow(row);
    }
    std::erase_if(recovery.ratingRetries,
                  [&](const auto& retry) { return list.findRow(retry.first) < 0; });
    if (attempts > 0) {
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

void pendingDoubleClick(Program& program) {
    Controls& c = program.controls;
    const int row = c.pendingList.currentRow();
    if (row < 0) {
        return;
    }
    const std::string orderId = c.pendingList.cellText(row, 0);
    program.state.activeListName = gbk::pendingListName;
    const RatingAttempt attempt = attemptRating(program, orderId, program.state.goodRateText, "1");
    journalRatingAttempt(program, RatingSource::doubleClick, orderId,
                         c.pendingList.cellText(row, 1), true, program.state.goodRateText, attempt);
    if (attempt.outcome == RatingOutcome::confirmed) {
        c.pendingList.deleteRow(row);
        c.statusBar.setText(1, gbk::ratingDoneText);
        showRatedToday(program);
    }
    showJournalUnavailable(program);
}

void ratedDoubleClick(Program& program) {
    Controls& c = program.controls;
    const int row = c.ratedList.currentRow();
    if (row < 0) {
        return;
    }
    const std::string orderId = c.ratedList.cellText(row, 0);
    program.state.activeListName = gbk::ratedListName;
    const std::string text = badRatingTextFor(program.settingsDirectory, program.state, orderId);
    const RatingAttempt attempt = attemptRating(program, orderId, text, "-1");
    journalRatingAttempt(program, RatingSource::doubleClick, orderId, c.ratedList.cellText(row, 1),
                         false, text, attempt);
    if (attempt.outcome != RatingOutcome::confirmed) {
        showJournalUnavailable(program);
        return;
    }
    showRatedToday(program);
    program.state.popupAddress = "https://" + program.hosts.rateHost +
                                 "/RateDetailSeller.htm?parentTradeId=" + encodeFormValue(orderId);
    c.popup.openPopupWindow();
    // The popup's pauses may have moved the rows: delete the order's own row.
    const int stillAt = c.ratedList.findRow(orderId);
    if (stillAt >= 0) {
        c.ratedList.deleteRow(stillAt);
    }
    c.statusBar.setText(1, gbk::badRatingsDoneText);
    showJournalUnavailable(program);
}

}  // namespace tesmira
