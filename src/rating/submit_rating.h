#pragma once

#include <string_view>

#include "app/program.h"

namespace tesmira {

enum class RatingOutcome {
    confirmed,  // the marketplace's answer carries its success text
    refused,    // the post was answered without it
    noForm,     // the form page had no form: nothing was posted
    noAnswer,   // the form's fetch or the post got no answer at all
};

struct RatingAttempt {
    RatingOutcome outcome = RatingOutcome::noAnswer;
    bool posted = false;  // the body went out, whatever came back
    long formStatus = 0;  // the status of the form page, 0 when it got no answer
};

// Rates one order through the marketplace's own form: fetches it, posts the
// body built from it, and says how the marketplace took it. Changes no window
// state.
RatingAttempt attemptRating(Program& program, std::string_view orderId,
                            std::string_view rateContent, std::string_view rateValue);

// True when the marketplace confirmed the rating.
bool submitRating(Program& program, std::string_view orderId, std::string_view rateContent,
                  std::string_view rateValue);

}  // namespace tesmira
