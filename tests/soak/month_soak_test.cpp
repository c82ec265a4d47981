// A month of the whole program against the simulated marketplace, on a
// clock that moves without real waiting: 3,000 orders at the start and 100
// new sales a day; a verification code asked for during the first lookup;
// every day the session lapses and the seller logs in again only 8 hours
// later, and for an hour the marketplace stalls on every request. Every order
// that falls due is rated exactly once, none early, none the buyer rated; and
// neither memory nor open files grow with the days.

#include <dirent.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "pages/deal_time.h"
#include "shell/lifecycle.h"
#include "support/program_fixture.h"
#include "support/resident_memory.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

constexpr int days = 30;
constexpr int startOrders = 3000;
constexpr int salesPerDay = 100;
constexpr int lapseHours = 8;
constexpr std::int64_t dueAfterSeconds = static_cast<std::int64_t>(10.05 * 86400);

int openFiles() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr)
            ++count;
        closedir(dir);
    }
    return count - 3;  // ".", ".." and the directory's own descriptor
}

long heapInUseKb() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

class MonthSoak : public test::ProgramTest {
protected:
    bool paneAsksFor(const char* path) const {
        return pane->visible && pane->address().find(path) != std::string::npos;
    }
    // What the seller does when the pane comes up: type the code at once;
    // log in again only once back at the desk.
    void answerThePane(bool atTheDesk) {
        if (paneAsksFor("/query.htm")) {
            pane->submitForm("https://" + shop->hosts.securityHost + "/query.htm",
                             "checkCode=8421");
            loop.runEvents();
            ++verifications;
        }
        if (atTheDesk && paneAsksFor("/member/login.jhtml")) {
            logInThroughThePane();
            ++logins;
        }
    }
    marketsim::SeedOrder sale(std::int64_t dealTime) {
        marketsim::SeedOrder order;
        order.orderId = std::to_string(3300000000000000LL + ++salesMade);
        order.buyerNick = "buyer" + std::to_string(salesMade);
        order.buyerRated = salesMade % 5 == 0;
        order.dealTime = LocalTime{dealTime};
        order.items = 1 + salesMade % 3;
        order.dealTimeAsDataField = salesMade % 2 == 0;
        dealTimes[order.orderId] = dealTime;
        if (order.buyerRated)
            ratedByBuyer.insert(order.orderId);
        return order;
    }

    int verifications = 0, logins = 0, salesMade = 0;
    std::map<std::string, std::int64_t> dealTimes;
    std::set<std::string> ratedByBuyer;
};

TEST_F(MonthSoak, EveryOrderThatFallsDueIsRatedOnceAndNothingGrows) {
    const std::int64_t t0 = startTime().secondsSinceEpoch;
    marketsim::Scenario scenario;
    std::mt19937 random(30);
    std::uniform_int_distribution<std::int64_t> age(static_cast<std::int64_t>(0.5 * 86400),
                                                    static_cast<std::int64_t>(14.5 * 86400));
    for (int i = 0; i < startOrders; ++i)
        scenario.orders.push_back(sale(t0 - age(random)));
    scenario.verificationOnRequest = 1500;  // in the first lookup, after some 200 query pages
    scenario.stallSeconds = 1;
    start(scenario);

    logInThroughThePane();
    answerThePane(true);
    ASSERT_EQ(verifications, 1);
    ASSERT_EQ(pendingList.rowCount() + ratedList.rowCount(), startOrders);

    // Once the session is up: a stalled request costs its time limit in real
    // time, and a short one keeps the month's stalled hours to seconds.
    // Requests that run slow on a busy machine then fail too, which the
    // program must recover from all the same. (The login itself keeps the
    // usual limits: a busy machine must not fail the soak before it begins.)
    HttpRequestOptions shortLimits = requestOptions;
    shortLimits.extraCaFile = marketplace->caFile();
    shortLimits.connectTimeoutMs = 100;
    shortLimits.totalTimeoutMs = 100;
    createHttpRequest(*shop, shortLimits);
    pane->setRequestOptions(shortLimits);

    const long startKb = test::residentKilobytes();
    const int startFiles = openFiles();
    std::vector<long> requestsPerDay, heapPerDay;
    std::vector<int> filesPerDay;
    std::map<std::string, int> ratings;
    std::size_t seen = 0;
    int early = 0;
    long requestsToday = 0;
    const auto takeRatings = [&] {
        for (const auto& rating : marketplace->site().ratingsFrom(seen)) {
            ++seen;
            ++ratings[rating.orderId];
            early += loop.clock.now().secondsSinceEpoch - dealTimes[rating.orderId] <
                     dueAfterSeconds - 60;
        }
    };
    std::vector<marketsim::FaultRule> stalled;
    for (int e = 0; e < static_cast<int>(marketsim::Endpoint::other); ++e)
        stalled.push_back({static_cast<marketsim::Endpoint>(e), marketsim::FaultKind::stall});

    for (int day = 0; day < days; ++day) {
        // The lapse leaves the login back before the day ends.
        const int lapseAt =
            std::uniform_int_distribution<int>(0, (24 - lapseHours - 1) * 60)(random);
        const int stallAt = std::uniform_int_distribution<int>(0, 23 * 60)(random);
        int salesToday = 0;
        for (int minute = 0; minute < 24 * 60; ++minute) {
            if (minute == lapseAt)
                marketplace->site().expireSessions();
            if (minute == stallAt || minute == stallAt + 60) {
                const bool stalling = minute == stallAt;
                marketplace->site().configure([&](marketsim::Scenario& s) {
                    s.faults = stalling ? stalled : decltype(stalled){};
                });
            }
            while (salesToday < (minute + 1) * salesPerDay / (24 * 60)) {
                const auto order = sale(loop.clock.now().secondsSinceEpoch);
                marketplace->site().configure(
                    [&](marketsim::Scenario& s) { s.orders.push_back(order); });
                ++salesToday;
            }
            loop.advance(60000);
            answerThePane(minute < lapseAt || minute >= lapseAt + lapseHours * 60);
            takeRatings();
            if (minute % 60 == 59) {
                // The simulator's own record is not the program's memory,
                // nor is what the test's status bar keeps of the run.
                requestsToday += static_cast<long>(marketplace->log().requests().size());
                marketplace->log().clear();
                statusBar.history.clear();
            }
        }
        requestsPerDay.push_back(requestsToday);
        requestsToday = 0;
        heapPerDay.push_back(heapInUseKb());
        filesPerDay.push_back(openFiles());
    }
    const long endKb = test::residentKilobytes();
    const int endFiles = openFiles();

    const std::int64_t end = loop.clock.now().secondsSinceEpoch;
    int due = 0, missed = 0, twice = 0, ofBuyerRated = 0;
    for (const auto& [id, deal] : dealTimes) {
        if (ratedByBuyer.count(id))
            continue;
        // Due an hour before the end or earlier: the session has been up since.
        const bool isDue = end - deal >= dueAfterSeconds + 3600;
        due += isDue;
        missed += isDue && ratings.count(id) == 0;
    }
    for (const auto& [id, count] : ratings) {
        twice += count > 1;
        ofBuyerRated += ratedByBuyer.count(id) > 0;
    }
    std::printf(
        "month soak: %d orders (%d sales), %d due, %zu rated, %d verification, %d logins after "
        "lapses\n  resident memory %ld kB at the start, %ld kB at the end; open files %d at the "
        "start, %d at the end\n",
        startOrders + days * salesPerDay, days * salesPerDay, due, ratings.size(), verifications,
        logins, startKb, endKb, startFiles, endFiles);
    for (int day = 0; day < days; ++day)
        std::printf("  day %d: %ld requests, heap in use %ld kB\n", day + 1, requestsPerDay[day],
                    heapPerDay[day]);
    EXPECT_GT(due, startOrders / 2);
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(early, 0);
    EXPECT_EQ(ofBuyerRated, 0);
    EXPECT_GE(logins, days) << "the session lapsed every day";
    // The program's own allocations (the simulator's threads keep arenas of
    // their own): the lists hold about as many orders at the end as after the
    // first day, so the heap may not grow with the days.
    EXPECT_LT(heapPerDay.back(), heapPerDay.front() + 8 * 1024);
    // Open files likewise, from the end of the first day, by when the request
    // objects made after the login hold their connections.
    EXPECT_LE(filesPerDay.back(), filesPerDay.front() + 8);
}

}  // namespace
}  // namespace tesmira
