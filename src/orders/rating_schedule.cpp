#include "orders/rating_schedule.h"

#include <cstdlib>
#include <vector>

#include "orders/deal_time.h"
#include "orders/rating_backoff.h"
#include "rating/encode_form_value.h"
#include "rating/submit_rating.h"
#include "session/session_lapse.h"
#include "settings/settings_store.h"
#include "text/decimal_text.h"
#include "text/gbk_texts.h"

namespace tesmira {

void autoRateTick(Program& program) {
    Controls& c = program.controls;
    OrderList& list = c.pendingList;
    RecoveryState& recovery = program.state.recovery;
    c.autoRateTimer.setInterval(0);
    const std::int64_t now = c.clock.now().secondsSinceEpoch;
    const int rowCount = list.rowCount();
    std::vector<int> rated;  // highest index first, so deletions keep the rest valid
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
        const std::string orderId = list.cellText(i, 0);
        if (days - program.state.autoRateDays >= -0.0000001 || holdRequests ||
            !mayTryRating(recovery, orderId, now)) {
            list.setCellText(i, 3, daysLeft);
            continue;
        }
        const RatingAttempt attempt =
            attemptRating(program, orderId, program.state.goodRateText, "1");
        if (attempt.outcome == RatingOutcome::confirmed ||
            takenEarlier(recovery, orderId, attempt)) {
            rated.insert(rated.begin(), i);
            recovery.ratingRetries.erase(orderId);
            continue;
        }
        if (sessionInterrupted(program)) {
            holdRequests = true;  // the lapse is no fault of the order's
        } else if (days < 0) {
            // The rating period is over: the order can no longer be rated.
            rated.insert(rated.begin(), i);
            recovery.ratingRetries.erase(orderId);
            continue;
        } else {
            // Not confirmed (a refused form, a lost answer): the row stays, as
            // no later query lists an order again once its row is gone.
            noteRatingFailed(recovery, orderId, now, attempt);
            holdRequests = attempt.outcome == RatingOutcome::noAnswer;
        }
        list.setCellText(i, 3, daysLeft);
    }
    for (const int row : rated) {
        list.deleteRow(row);
    }
    std::erase_if(recovery.ratingRetries,
                  [&](const auto& retry) { return list.findRow(retry.first) < 0; });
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
    if (submitRating(program, orderId, program.state.goodRateText, "1")) {
        c.pendingList.deleteRow(row);
        c.statusBar.setText(1, gbk::ratingDoneText);
    }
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
    if (!submitRating(program, orderId, text, "-1")) {
        return;
    }
    program.state.popupAddress = "https://" + program.hosts.rateHost +
                                 "/RateDetailSeller.htm?parentTradeId=" + encodeFormValue(orderId);
    c.popup.openPopupWindow();
    // The popup's pauses may have moved the rows: delete the order's own row.
    const int stillAt = c.ratedList.findRow(orderId);
    if (stillAt >= 0) {
        c.ratedList.deleteRow(stillAt);
    }
    c.statusBar.setText(1, gbk::badRatingsDoneText);
}

}  // namespace tesmira
