#pragma once
// What the program keeps so that it goes on working unattended when the
// marketplace, the network or the login fail for a while: which chain of
// requests is running, when the sold orders are read again, which automatic
// ratings wait before their next try.

#include <cstdint>
#include <map>
#include <string>

namespace tesmira {

struct RatingRetry {
    int failures = 0;
    std::int64_t notBefore = 0;  // seconds since the epoch, local clock
    // The last post got no answer, or one without the success text: it may
    // have been taken.
    bool postMayHaveBeenTaken = false;
};

struct RecoveryState {
    // The seller must log in again or type a verification code; automatic
    // ratings and resyncs wait until the pane is back on the marketplace.
    bool sessionInterrupted = false;
    // A query, lookup or resync is under way, and whether it ended early.
    bool chainRunning = false;
    bool chainEndedEarly = false;
    bool resyncDeferred = false;  // its timer fell due during another chain
    int resyncFailures = 0;       // chains that ended early since the last good one
    std::map<std::string, RatingRetry> ratingRetries;  // by order number
};

}  // namespace tesmira
