// What the automatic ratings remember between tries of one order: whether a
// post may have been taken though its answer was lost, so that a form page
// without a form then counts as the rating done.

#include "orders/rating_backoff.h"

#include <gtest/gtest.h>

#include <vector>

namespace tesmira {
namespace {

RatingAttempt lostPost() {
    return {RatingOutcome::noAnswer, true, 200, {}};
}
RatingAttempt lostFormFetch() {
    return {RatingOutcome::noAnswer, false, 0, {}};
}
RatingAttempt refusedPost() {
    return {RatingOutcome::refused, true, 200, {}};
}
RatingAttempt noFormNow() {
    return {RatingOutcome::noForm, false, 200, {}};
}

TEST(RatingBackoff, ALostPostCountsAsTakenUntilALaterPostIsAnswered) {
    struct Case {
        const char* what;
        std::vector<RatingAttempt> before;
        bool taken;  // a form page without a form, next
    };
    const Case cases[] = {
        {"a lost post", {lostPost()}, true},
        {"a lost post, then a form fetch that got no answer", {lostPost(), lostFormFetch()}, true},
        {"a lost post, then a post the marketplace refused", {lostPost(), refusedPost()}, false},
        {"only a lost form fetch", {lostFormFetch()}, false},
        {"nothing before", {}, false},
    };
    for (const Case& c : cases) {
        RecoveryState recovery;
        std::int64_t now = 1000;
        for (const RatingAttempt& attempt : c.before)
            noteRatingFailed(recovery, "3100000000000001", now += 60, attempt);
        EXPECT_EQ(takenEarlier(recovery, "3100000000000001", noFormNow()), c.taken) << c.what;
    }
}

}  // namespace
}  // namespace tesmira
