// What the automatic ratings remember between tries of one order: whether a
// post may have been taken though its answer was lost or said nothing of
// success, so that a form page without a form then says so rather than
// naming the form as changed.

#include "rating/rating_backoff.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesmira {
namespace {

RatingAttempt lostPost() {
    return {RatingOutcome::noAnswer, true, 200, false, {}};
}
RatingAttempt lostFormFetch() {
    return {RatingOutcome::noAnswer, false, 0, false, {}};
}
RatingAttempt unconfirmedPost() {
    return {RatingOutcome::unconfirmed, true, 200, false, {}};
}
RatingAttempt noFormNow() {
    return {RatingOutcome::noForm, false, 200, false, {}};
}

TEST(RatingBackoff, APostLostOrUnconfirmedMayHaveBeenTakenUntilALaterFormIsOffered) {
    struct Case {
        const char* what;
        std::vector<RatingAttempt> before;
        bool taken;
    };
    const Case cases[] = {
        {"a lost post", {lostPost()}, true},
        {"a post answered without the success text", {unconfirmedPost()}, true},
        {"a lost post, then a form fetch that got no answer", {lostPost(), lostFormFetch()}, true},
        {"a lost post, then a form page without a form", {lostPost(), noFormNow()}, true},
        {"a lost post, then an unconfirmed one", {lostPost(), unconfirmedPost()}, true},
        {"only a lost form fetch", {lostFormFetch()}, false},
        {"only a form page without a form", {noFormNow()}, false},
        {"nothing before", {}, false},
        {"a lost post, then a confirmed one",
         {lostPost(), {RatingOutcome::confirmed, true, 200, false, {}}},
         false},
    };
    for (const Case& c : cases) {
        RecoveryState recovery;
        for (const RatingAttempt& attempt : c.before)
            noteRatingAttempt(recovery, "3100000000000001", attempt);
        EXPECT_EQ(postMayHaveBeenTaken(recovery, "3100000000000001"), c.taken) << c.what;
    }
}

}  // namespace
}  // namespace tesmira
