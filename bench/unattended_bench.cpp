// The program left alone with a marketplace that is slow, stalls or sends
// an endless answer, with the production limits of an exchange (10 s to
// connect, 30 s in all, 16 MB): how long one handler call holds the
// program's thread, how many requests the resyncs add, and how much memory an
// endless answer costs. Each figure stands against a reference measured in
// the same run.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "bench_harness.h"
#include "log/daily_log.h"
#include "orders/rating_schedule.h"
#include "orders/sold_orders_query.h"
#include "rating/submit_rating.h"
#include "site_pages.h"
#include "support/resident_memory.h"
#include "support/temporary_directory.h"

namespace {

using namespace tesmira;
using marketsim::Endpoint;
using marketsim::FaultKind;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The orders listed in pendingList, each with a deal time `daysAgo` back.
void listOrders(bench::Harness& harness, const std::vector<marketsim::SeedOrder>& orders,
                double daysAgo) {
    const std::string dealTime = timeText(LocalTime{harness.loop.clock.now().secondsSinceEpoch -
                                                    static_cast<std::int64_t>(daysAgo * 86400)});
    for (const auto& order : orders) {
        const int row = harness.pending.insertRow(harness.pending.rowCount(), order.orderId);
        harness.pending.setCellText(row, 2, dealTime);
    }
}

// The marketplace answers the rating form and the rating post each after
// `latency` seconds; the tick rates 30 due orders. Reference: one rating alone.
void tickAtLatency(double latency) {
    constexpr int due = 30;
    marketsim::Scenario scenario;
    scenario.orders = marketsim::Scenario::sampleOrders(due + 1, 12, 0);
    scenario.faults = {{Endpoint::rateForm, FaultKind::stall},
                       {Endpoint::ratePost, FaultKind::stall}};
    scenario.stallSeconds = latency;
    bench::Harness harness(scenario);

    const auto one = Clock::now();
    harness.run([&] {
        return bench::discard(
            attemptRating(*harness.shop, scenario.orders[0].orderId, "good", RatingKind::good));
    });
    const double oneRating = secondsSince(one);

    listOrders(harness, {scenario.orders.begin() + 1, scenario.orders.end()}, 12);
    const auto tick = Clock::now();
    harness.run([&] { return autoRateTick(*harness.shop); });
    const double held = secondsSince(tick);
    std::printf(
        "figure: a tick rating %d due orders at %.0f ms a request holds the thread %.2f s, "
        "%.2fx %d ratings alone (%.2f s each); %zu rated\n",
        due, latency * 1e3, held, held / (due * oneRating), due, oneRating,
        harness.marketplace->site().ratingCount() - 1);
}

// The rating host takes requests and never answers. Reference: one exchange
// with it alone, which the time limit ends.
void tickWithTheRatingHostStalled() {
    constexpr int due = 30;
    marketsim::Scenario scenario;
    scenario.orders = marketsim::Scenario::sampleOrders(due, 12, 0);
    scenario.faults = {{Endpoint::rateForm, FaultKind::stall}};
    scenario.stallSeconds = 120;
    bench::Harness harness(scenario);

    const auto one = Clock::now();
    harness.shop->state.httpRequest->exchangeNow(
        "get", "https://" + harness.shop->hosts.rateHost + "/remarkBuyer.jhtml?tradeID=1");
    const double oneExchange = secondsSince(one);

    listOrders(harness, scenario.orders, 12);
    const auto tick = Clock::now();
    harness.run([&] { return autoRateTick(*harness.shop); });
    const double held = secondsSince(tick);
    std::printf(
        "figure: a tick of %d due orders with the rating host stalled holds the thread %.2f s, "
        "%.2fx one stalled exchange (%.2f s; goal at most 1x) %s\n",
        due, held, held / oneExchange, oneExchange, held <= oneExchange * 1.05 ? "met" : "NOT met");
}

// 1,000 listed orders, none due, two hours of the program's timers.
// Reference: the requests of one full read of the list at the session start.
void resyncRequestsPerHour() {
    constexpr int orders = 1000;
    marketsim::Scenario scenario;
    scenario.orders = marketsim::Scenario::sampleOrders(orders, 1, 0.2);  // 1 to 9.3 days old
    bench::Harness harness(scenario);
    harness.run([&] { return querySoldOrders(*harness.shop, 1); });
    int pagesOfOneRead = 0;
    for (const auto& logged : harness.marketplace->log().requests())
        pagesOfOneRead += logged.path() == "/trade/itemlist/list_sold_items.htm";
    const long sessionStart = static_cast<long>(harness.marketplace->log().requests().size());
    harness.marketplace->log().clear();

    constexpr int hours = 2;
    harness.loop.advance(hours * 3600 * 1000);
    const double perHour =
        static_cast<double>(harness.marketplace->log().requests().size()) / hours;
    std::printf(
        "figure: resyncs with %d orders listed add %.0f requests an hour, %.2fx the %d pages "
        "of one full read (the session start made %ld requests, deal times included)\n",
        orders, perHour, perHour / pagesOfOneRead, pagesOfOneRead, sessionStart);
}

// Resident memory, sampled every few milliseconds while an answer arrives.
void memoryWhileAnswering(FaultKind fault, const char* what) {
    marketsim::Scenario scenario;
    scenario.faults = {{Endpoint::rateForm, fault}};
    bench::Harness harness(scenario);
    const long before = test::residentKilobytes();
    std::atomic<bool> done{false};
    std::atomic<long> peak{before};
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), test::residentKilobytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const auto start = Clock::now();
    const std::string body = harness.shop->state.httpRequest->exchangeNow(
        "get", "https://" + harness.shop->hosts.rateHost + "/remarkBuyer.jhtml?tradeID=1");
    const double seconds = secondsSince(start);
    done = true;
    sampler.join();
    const double growthMb = static_cast<double>(peak - before) / 1024;
    std::printf(
        "figure: resident memory while %s arrives: %.1f MB above the %.1f MB before it, "
        "%.2fx the 64 MB allowed (goal at most 1x) %s; the exchange ended after %.2f s with "
        "%zu bytes\n",
        what, growthMb, before / 1024.0, growthMb / 64, growthMb <= 64 ? "met" : "NOT met", seconds,
        body.size());
}

// The program's log, timed: the CPU time its calls take on the program's
// thread, around the log on disk.
struct TimedLog final : EventLog {
    explicit TimedLog(EventLog& inner) : log(inner) {}
    void info(std::string_view line) override {
        timed([&] { log.info(line); });
    }
    void warning(std::string_view line) override {
        timed([&] { log.warning(line); });
    }
    void keepPage(std::string_view kind, std::string_view page) override {
        timed([&] { log.keepPage(kind, page); });
    }
    void timed(const std::function<void()>& call) {
        const double before = bench::threadSeconds();
        call();
        seconds += bench::threadSeconds() - before;
    }
    EventLog& log;
    double seconds = 0;
};

// The log on disk costs the program's thread little: a tick rating 1,000 due
// orders with the log written to its folder, against the same tick with a
// log that writes nothing, CPU time of the program's thread, the median of
// six runs each, alternated. A tick's CPU time varies by some 15% from run
// to run (a rating post's connection and its TLS handshake are its own), far
// more than the log's share: that share is also measured inside the logged
// ticks, as the time the log's calls take, and it decides the goal.
void loggingCost() {
    constexpr int due = 1000;
    double loggedShare = 0;
    const auto tickSeconds = [&](bool logged) {
        test::TemporaryDirectory folder;
        DailyLog disk(logged ? folder.path() : std::filesystem::path());
        TimedLog timed(disk);
        marketsim::Scenario scenario;
        scenario.orders = marketsim::Scenario::sampleOrders(due, 12, 0);
        bench::Harness harness(scenario, {}, &timed);
        listOrders(harness, scenario.orders, 12);
        const double before = bench::threadSeconds();
        harness.run([&] { return autoRateTick(*harness.shop); });
        const double seconds = bench::threadSeconds() - before;
        if (harness.marketplace->site().ratingCount() != due)
            std::abort();
        if (logged)
            loggedShare = std::max(loggedShare, timed.seconds / (seconds - timed.seconds));
        return seconds;
    };
    std::vector<double> on, off;
    // Which goes first alternates too: the marketplace's threads warm up.
    for (int round = 0; round < 6; ++round) {
        const bool logFirst = round % 2 == 1;
        (logFirst ? on : off).push_back(tickSeconds(logFirst));
        (logFirst ? off : on).push_back(tickSeconds(!logFirst));
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf(
        "figure: the log on disk takes at most %.2f%% of a tick's CPU time beyond the tick's own "
        "(a tick of %d ratings; goal at most 5%%: %s); the whole tick with it %.3fx the tick "
        "without (medians %.2f s and %.2f s of six each)\n",
        loggedShare * 100, due, loggedShare <= 0.05 ? "met" : "NOT met", median(on) / median(off),
        median(on), median(off));
}

}  // namespace

int main() {
    loggingCost();
    tickAtLatency(0.2);
    tickWithTheRatingHostStalled();
    resyncRequestsPerHour();
    memoryWhileAnswering(FaultKind::endlessBody, "an endless body");
    memoryWhileAnswering(FaultKind::gzipBomb, "a gzip bomb");
}
