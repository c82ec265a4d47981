#include "orders/rating_backoff.h"

#include <algorithm>

namespace tesmira {

int ratingRetryDelaySeconds(int failures) {
    return std::min(60, 1 << std::clamp(failures - 1, 0, 6)) * 60;
}

bool mayTryRating(const RecoveryState& recovery, const std::string& orderId, std::int64_t now) {
    const auto retry = recovery.ratingRetries.find(orderId);
    return retry == recovery.ratingRetries.end() || now >= retry->second.notBefore;
}

void noteRatingFailed(RecoveryState& recovery, const std::string& orderId, std::int64_t now,
                      const RatingAttempt& attempt) {
    RatingRetry& retry = recovery.ratingRetries[orderId];
    ++retry.failures;
    retry.notBefore = now + ratingRetryDelaySeconds(retry.failures);
    // A post that got no answer may have been taken; only a later post that
    // was answered says otherwise. A later form fetch that got no answer
    // says nothing of it.
    if (attempt.posted)
        retry.postUnanswered = attempt.outcome == RatingOutcome::noAnswer;
}

bool takenEarlier(const RecoveryState& recovery, const std::string& orderId,
                  const RatingAttempt& attempt) {
    const auto retry = recovery.ratingRetries.find(orderId);
    return retry != recovery.ratingRetries.end() && retry->second.postUnanswered &&
           attempt.outcome == RatingOutcome::noForm && attempt.formStatus == 200;
}

}  // namespace tesmira
