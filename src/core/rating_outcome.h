#pragma once
// How one rating attempt ended, as the marketplace showed it.

#include <string>

namespace tesmira {

enum class RatingOutcome {
    confirmed,  // the marketplace's answer carries its success text
    // The post was answered without it: the rating may have been taken all
    // the same, so it is not called refused.
    unconfirmed,
    refused,   // what the journals of earlier versions called an unconfirmed post
    noForm,    // the form page had no form: nothing was posted
    noAnswer,  // the form's fetch or the post got no answer at all
};

struct RatingAttempt {
    RatingOutcome outcome = RatingOutcome::noAnswer;
    bool posted = false;  // the body went out, whatever came back
    long formStatus = 0;  // the status of the form page, 0 when it got no answer
    // No form, after an earlier post of the order that may have been taken:
    // the marketplace no longer offers the rating, most likely because it
    // took that post.
    bool mayBeRatedAlready = false;
    std::string cause;  // why it failed, in the seller's words (GBK); empty when confirmed
};

}  // namespace tesmira
