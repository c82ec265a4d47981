/*
 * Chooses the text a rating posts and words what the seller reads when there is none or when the
 * marketplace did not confirm. rateOrder runs one rating through attemptRating. Around that call
 * it reads the buyer's name from the row first, then passes the attempt to the retry state and
 * then the journal. Only on confirmation does it remove the row and refresh the day's count.
 */
#include "rating/rate_order.h"

#include <random>

#include "rating/journal_record.h"
#include "rating/rating_backoff.h"
#include "settings/settings_store.h"
#include "text/gbk_texts.h"

namespace tesmira {

std::optional<std::string> pickGoodText(SharedState& state) {
    const std::vector<std::string> texts = goodTextsOf(state);
    if (texts.empty())
        return std::nullopt;
    // The empty case returned above, so size - 1 cannot wrap; with three texts the pick is 0, 1 or
    // 2, and each call advances the shared state.random.
    const std::size_t pick =
        std::uniform_int_distribution<std::size_t>(0, texts.size() - 1)(state.random);
    return texts[pick];
}

std::optional<std::string> ratingTextFor(Shop& shop, const std::string& orderId, RatingKind kind) {
    if (kind == RatingKind::good)
        return pickGoodText(shop.state);
    return badRatingTextFor(shop.settingsDirectory, shop.state, orderId);
}

std::string noRatingTextText(const SharedState& state, RatingKind kind) {
    std::string text(kind == RatingKind::good ? gbk::noGoodTextNowText : gbk::noBadTextNowText);
    // A reported read fault is appended after the base text as the file name, a space and the
    // reason.
    if (const auto fault =
            textFaultOf(state, kind == RatingKind::good ? RateKind::good : RateKind::bad))
        text += fault->file + " " + fault->why;
    return text;
}

OrderList& listOf(Shop& shop, ListRole list) {
    return list == ListRole::pending ? shop.controls.pendingList : shop.controls.ratedList;
}

std::string ratingFailedText(const RatingAttempt& attempt) {
    // Checked before the outcome: such an attempt carries noForm but must read as unconfirmed, not
    // as a form that could not be read.
    if (attempt.mayBeRatedAlready)
        return std::string(gbk::ratingUnconfirmedPrefix) + std::string(gbk::mayBeRatedCause);
    if (attempt.outcome == RatingOutcome::unconfirmed)
        return std::string(gbk::ratingUnconfirmedPrefix) + std::string(gbk::unconfirmedReason);
    // Confirmed never reaches here in practice; any outcome other than noAnswer or noForm is
    // worded as refused.
    const std::string_view reason = attempt.outcome == RatingOutcome::noAnswer ? gbk::noAnswerReason
                                    : attempt.outcome == RatingOutcome::noForm ? gbk::noFormReason
                                                                               : gbk::refusedReason;
    return std::string(gbk::ratingFailedPrefix) + std::string(reason);
}

Task<RatingAttempt> rateOrder(Shop& shop, ListRole list, std::string orderId, RatingKind kind,
                              RatingSource source, std::string text, AfterConfirmed after) {
    OrderList& rows = listOf(shop, list);
    // The buyer's name is read before the await, while the row is certain to be in the list.
    const std::string buyerName = rows.cellText(rows.findRow(orderId), PendingColumn::buyerName);
    const RatingAttempt attempt = co_await attemptRating(shop, orderId, text, kind);
    // Records whether this post may have been taken, so the next try of the order reads a missing
    // form accordingly.
    noteRatingAttempt(shop.state.recovery, orderId, attempt);
    journalRatingAttempt(shop, source, orderId, buyerName, kind == RatingKind::good, text, attempt);
    if (attempt.outcome == RatingOutcome::confirmed) {
        // By its number: the row may stand elsewhere than when the seller acted.
        if (after == AfterConfirmed::removeRow)
            rows.deleteRow(rows.findRow(orderId));
        // The journal entry was written above, so the count already includes this order.
        showRatedToday(shop);
    }
    co_return attempt;
}

}  // namespace tesmira
