#include "rating/rating_backoff.h"

#include <algorithm>

namespace tesmira {

int ratingRetryDelaySeconds(int failures) {
    return std::min(60, 1 << std::clamp(failures - 1, 0, 6)) * 60;
}

bool mayTryRating(const RecoveryState& recovery, const std::string& orderId, std::int64_t now) {
    const auto retry = recovery.ratingRetries.find(orderId);
    return retry == recovery.ratingRetries.end() || now >= retry->second.notBefore;
}

void noteRatingFailed(RecoveryState& recovery, const std::string& orderId, std::int64_t now) {
    RatingRetry& retry = recovery.ratingRetries[orderId];
    ++retry.failures;
    retry.notBefore = now + ratingRetryDelaySeconds(retry.failures);
}

void noteRatingAttempt(RecoveryState& recovery, const std::string& orderId,
                       const RatingAttempt& attempt) {
    if (attempt.outcome == RatingOutcome::confirmed) {
        recovery.ratingRetries.erase(orderId);
        return;
    }
    // A post that got no answer, or no word of success, may have been taken.
    // A later form fetch that got no answer says nothing of it; a later form
    // still offered says it was not (and that post is judged by its own answer).
    if (attempt.posted)
        recovery.ratingRetries[orderId].postMayHaveBeenTaken =
            attempt.outcome == RatingOutcome::noAnswer ||
            attempt.outcome == RatingOutcome::unconfirmed;
}

bool postMayHaveBeenTaken(const RecoveryState& recovery, const std::string& orderId) {
    const auto retry = recovery.ratingRetries.find(orderId);
    return retry != recovery.ratingRetries.end() && retry->second.postMayHaveBeenTaken;
}

}  // namespace tesmira
