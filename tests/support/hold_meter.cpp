/*
 * At each yield of the loop, counts how many exchanges went unanswered since the previous yield
 * and how long that stretch lasted by the steady clock, and keeps the largest of each.
 */
#include "support/hold_meter.h"

#include <algorithm>

namespace tesmira::test {

HoldMeter::HoldMeter(EventLoop& loop, const HttpRequest& request)
    : loop_(loop),
      request_(request),
      unansweredAtLastYield_(request.unansweredExchanges()),
      lastYield_(std::chrono::steady_clock::now()) {
    loop_.onYield = [this] { yielded(); };
}

HoldMeter::~HoldMeter() {
    loop_.onYield = nullptr;
}

void HoldMeter::yielded() {
    const long unanswered = request_.unansweredExchanges();
    // Only the increase since the last yield counts, so exchanges left unanswered before the meter
    // was made are never charged to a hold.
    mostUnanswered_ = std::max(mostUnanswered_, unanswered - unansweredAtLastYield_);
    unansweredAtLastYield_ = unanswered;
    const auto now = std::chrono::steady_clock::now();
    longest_ =
        std::max(longest_, std::chrono::duration_cast<std::chrono::milliseconds>(now - lastYield_));
    lastYield_ = now;
}

}  // namespace tesmira::test
