#pragma once
// An automatic rating that failed is tried again after a wait that doubles
// with each failure, 1, 2, 4 ... up to 60 minutes, so that an order the
// marketplace keeps refusing costs a request an hour, not one a minute.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/rating_outcome.h"
#include "core/recovery_state.h"

namespace tesmira {

int ratingRetryDelaySeconds(int failures);

// False while the order waits after a failure.
bool mayTryRating(const RecoveryState& recovery, const std::string& orderId, std::int64_t now);

void noteRatingFailed(RecoveryState& recovery, const std::string& orderId, std::int64_t now,
                      const RatingAttempt& attempt);

// A post that got no answer may have been taken: when the next fetch of the
// form is answered without a form, the marketplace no longer offers the
// rating, and the order counts as rated.
bool takenEarlier(const RecoveryState& recovery, const std::string& orderId,
                  const RatingAttempt& attempt);

}  // namespace tesmira
