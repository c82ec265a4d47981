#pragma once
// An automatic rating that failed is tried again after a wait that doubles
// with each failure, 1, 2, 4 ... up to 60 minutes, so that an order the
// marketplace keeps refusing costs a request an hour, not one a minute.
// And whoever rated, a post that may have been taken is remembered, so that
// the next try reads a form page without a form for what it most likely is.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/rating_outcome.h"
#include "core/recovery_state.h"

namespace tesmira {

int ratingRetryDelaySeconds(int failures);

// False while the order waits after a failure.
bool mayTryRating(const RecoveryState& recovery, const std::string& orderId, std::int64_t now);

// An automatic rating of the order was not confirmed: its next try waits.
void noteRatingFailed(RecoveryState& recovery, const std::string& orderId, std::int64_t now);

// Any rating attempt of the order, automatic or by hand: what its post says
// of the next try.
void noteRatingAttempt(RecoveryState& recovery, const std::string& orderId,
                       const RatingAttempt& attempt);

// A post that got no answer, or an answer without the success text, may
// have been taken: when the next fetch of the form is answered without a
// form, the marketplace no longer offers the rating, and the order is
// taken for rated rather than the form for changed.
bool postMayHaveBeenTaken(const RecoveryState& recovery, const std::string& orderId);

}  // namespace tesmira
