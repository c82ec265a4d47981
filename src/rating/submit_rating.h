#pragma once

#include <string>

#include "core/rating_outcome.h"
#include "core/shop.h"

namespace tesmira {

enum class RatingKind { good, bad };

// The rating value the marketplace's form takes for `kind`.
std::string_view rateValueOf(RatingKind kind);

// Rates one order through the marketplace's own form: fetches it, posts the
// body built from it, and says how the marketplace took it. Changes no window
// state.
Task<RatingAttempt> attemptRating(Shop& shop, std::string orderId, std::string rateContent,
                                  RatingKind kind);

}  // namespace tesmira
