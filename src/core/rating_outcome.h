#pragma once
// How one rating attempt ended, as the marketplace showed it.

#include <string>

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
    std::string cause;    // why it failed, in the seller's words (GBK); empty when confirmed
};

}  // namespace tesmira
