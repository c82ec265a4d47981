// One fault of the marketplace or the network at a time, on each kind of
// request the program makes, for the first requests of that kind; then a
// simulated day of the program left alone. Once the fault has cleared, every
// order that falls due is rated exactly once and none early, the seller never
// has to log in again, nothing leaves the marketplace's https hosts, and no
// handler holds the thread longer than one exchange's time limit.

#include <gtest/gtest.h>

#include <map>

#include "support/gbk_text.h"
#include "support/hold_meter.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using marketsim::Endpoint;
using marketsim::FaultKind;

struct FaultCase {
    Endpoint endpoint;
    FaultKind fault;
};

std::string nameOf(Endpoint endpoint) {
    switch (endpoint) {
        case Endpoint::avatar:
            return "Avatar";
        case Endpoint::soldOrdersQuery:
            return "SoldOrdersPost";
        case Endpoint::orderDetail:
            return "OrderDetail";
        case Endpoint::rateForm:
            return "RatingForm";
        case Endpoint::ratePost:
            return "RatingPost";
        default:
            return "Other";
    }
}

std::string nameOf(FaultKind fault) {
    switch (fault) {
        case FaultKind::emptyBody:
            return "EmptyBody";
        case FaultKind::serverError:
            return "Status500";
        case FaultKind::reset:
            return "Reset";
        case FaultKind::stall:
            return "Stall";
        case FaultKind::slowDrip:
            return "SlowDrip";
        case FaultKind::endlessBody:
            return "EndlessBody";
        case FaultKind::gzipBomb:
            return "GzipBomb";
        case FaultKind::redirectToLogin:
            return "RedirectToLogin";
        case FaultKind::redirectElsewhere:
            return "RedirectToAnotherHost";
        case FaultKind::redirectToHttp:
            return "RedirectToHttp";
        case FaultKind::takeThenReset:
            return "TakenThenReset";
        default:
            return "Other";
    }
}

// Which requests of each kind meet the fault: the avatar is asked for once;
// the others' first requests are those of the session start and the first
// retries.
std::pair<int, int> faultedRequests(Endpoint endpoint) {
    switch (endpoint) {
        case Endpoint::avatar:
            return {1, 1};
        case Endpoint::orderDetail:
            return {3, 4};  // the lookup's third row, and again on the retry
        default:
            return {1, 2};
    }
}

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << nameOf(c.fault) << " on " << nameOf(c.endpoint);
}

constexpr std::int64_t dueAfterSeconds = static_cast<std::int64_t>(10.05 * 86400);

class FaultTable : public test::ProgramTest, public testing::WithParamInterface<FaultCase> {
protected:
    static marketsim::SeedOrder order(std::string id, double daysLeft, bool buyerRated = false) {
        marketsim::SeedOrder seed;
        seed.orderId = std::move(id);
        seed.buyerNick = test::gbk("淘气包");
        seed.buyerRated = buyerRated;
        seed.items = 2;
        seed.dealTime = LocalTime{startTime().secondsSinceEpoch -
                                  static_cast<std::int64_t>((15 - daysLeft) * 86400)};
        return seed;
    }
};

TEST_P(FaultTable, EveryDueOrderIsRatedOnceWhenTheFaultHasCleared) {
    const auto [endpoint, fault] = GetParam();
    const auto [first, last] = faultedRequests(endpoint);
    // Short limits, so that a stalled or dripping answer costs a second, not half a minute.
    requestOptions.connectTimeoutMs = 1000;
    requestOptions.totalTimeoutMs = 1500;
    marketsim::Scenario scenario;
    scenario.orders = {order("3100000000000001", 1),   order("3100000000000002", 4),
                       order("3100000000000003", 5.5), order("3100000000000004", 5.9),
                       order("3100000000000005", 10),  order("3100000000000006", 3, true)};
    scenario.faults = {{endpoint, fault, first, last}};
    scenario.stallSeconds = 3;
    scenario.dripSeconds = 0.5;
    start(scenario);
    test::HoldMeter hold(loop, *shop->state.httpRequest);
    logInThroughThePane();

    std::map<std::string, std::int64_t> dealTimes;
    for (const auto& seed : scenario.orders)
        dealTimes[seed.orderId] = seed.dealTime->secondsSinceEpoch;
    std::map<std::string, int> ratings;
    std::size_t seen = 0;
    int early = 0, loginFormsShown = 0;
    for (int minute = 1; minute <= 24 * 60; ++minute) {
        if (minute == 120) {
            // A sale the marketplace lists late, already under the threshold.
            const auto late = order("3100000000000007", 3);
            dealTimes[late.orderId] = late.dealTime->secondsSinceEpoch;
            marketplace->site().configure(
                [&](marketsim::Scenario& s) { s.orders.push_back(late); });
        }
        loop.advance(60000);
        loginFormsShown +=
            pane->visible && pane->address().find("/member/login.jhtml") != std::string::npos;
        const auto posted = marketplace->site().ratings();
        for (; seen < posted.size(); ++seen) {
            const std::string& id = posted[seen].orderId;
            ++ratings[id];
            early += loop.clock.now().secondsSinceEpoch - dealTimes[id] < dueAfterSeconds - 60;
            EXPECT_EQ(posted[seen].rateValue, "1") << id;
            EXPECT_EQ(posted[seen].rateContent, test::gbk("欢迎光临！")) << id;
        }
    }

    EXPECT_EQ(ratings, (std::map<std::string, int>{{"3100000000000001", 1},
                                                   {"3100000000000002", 1},
                                                   {"3100000000000003", 1},
                                                   {"3100000000000004", 1},
                                                   {"3100000000000007", 1}}));
    EXPECT_EQ(early, 0);
    EXPECT_EQ(pendingList.column(0), std::vector<std::string>{"3100000000000005"});
    EXPECT_EQ(loginFormsShown, 0) << "the session never lapsed";
    EXPECT_LE(hold.mostUnansweredInOneHold(), 1)
        << "a handler waited out more than one exchange limit";
    for (const auto& logged : marketplace->log().requests()) {
        EXPECT_EQ(logged.scheme, "https") << logged.host << logged.target;
        EXPECT_EQ(logged.hostName().find("elsewhere"), std::string::npos) << logged.target;
    }
    std::printf("%s on %s: longest hold of the thread %lld ms\n", nameOf(fault).c_str(),
                nameOf(endpoint).c_str(), static_cast<long long>(hold.longestHold().count()));
}

std::vector<FaultCase> everyFaultOnEveryRequestKind() {
    std::vector<FaultCase> cases;
    for (const Endpoint endpoint :
         {Endpoint::avatar, Endpoint::soldOrdersQuery, Endpoint::orderDetail, Endpoint::rateForm,
          Endpoint::ratePost}) {
        for (const FaultKind fault :
             {FaultKind::emptyBody, FaultKind::serverError, FaultKind::reset, FaultKind::stall,
              FaultKind::slowDrip, FaultKind::endlessBody, FaultKind::gzipBomb,
              FaultKind::redirectToLogin, FaultKind::redirectElsewhere, FaultKind::redirectToHttp,
              FaultKind::takeThenReset}) {
            cases.push_back({endpoint, fault});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachRequestKind, FaultTable,
                         testing::ValuesIn(everyFaultOnEveryRequestKind()),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return nameOf(info.param.endpoint) + nameOf(info.param.fault);
                         });

}  // namespace
}  // namespace tesmira
