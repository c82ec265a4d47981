#pragma once
// How long the program holds its thread between two moments it hands it back
// to the loop (an event, a timer tick, a pause): the most exchanges that got
// no answer in one such stretch, and the longest stretch by the wall clock.
// A marketplace that does not answer costs a full time-out per exchange, so
// "at most one unanswered exchange per stretch" is "at most one time-out".

#include <chrono>

#include "net/http_exchange.h"
#include "support/memory_controls.h"

namespace tesmira::test {

class HoldMeter {
public:
    // Watches the exchanges of `request` from now on.
    HoldMeter(EventLoop& loop, const HttpRequest& request);
    ~HoldMeter();
    HoldMeter(const HoldMeter&) = delete;
    HoldMeter& operator=(const HoldMeter&) = delete;

    long mostUnansweredInOneHold() const { return mostUnanswered_; }
    std::chrono::milliseconds longestHold() const { return longest_; }

private:
    EventLoop& loop_;
    const HttpRequest& request_;
    long unansweredAtLastYield_;
    long mostUnanswered_ = 0;
    std::chrono::steady_clock::time_point lastYield_;
    std::chrono::milliseconds longest_{0};
    void yielded();
};

}  // namespace tesmira::test
