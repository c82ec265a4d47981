#pragma once

#include <string_view>

#include "app/program.h"
#include "rating/rating_outcome.h"

namespace tesmira {

// Rates one order through the marketplace's own form: fetches it, posts the
// body built from it, and says how the marketplace took it. Changes no window
// state.
RatingAttempt attemptRating(Program& program, std::string_view orderId,
                            std::string_view rateContent, std::string_view rateValue);

// True when the marketplace confirmed the rating.
bool submitRating(Program& program, std::string_view orderId, std::string_view rateContent,
                  std::string_view rateValue);

}  // namespace tesmira
