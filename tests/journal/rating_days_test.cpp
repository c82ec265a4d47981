// The figures behind the record's charts against journals and lists made
// here: each day's ratings by outcome, at the edges of days, of the 30 days
// and of a time change; the orders by the day their period ends; and the
// first day of automatic rating, held against the days left the list shows.

#include "journal/rating_days.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "journal/sqlite_journal.h"
#include "pages/deal_time.h"
#include "support/fixed_clock.h"
#include "support/memory_journal.h"
#include "support/temporary_directory.h"
#include "support/zone_in_force.h"
#include "text/decimal_text.h"

namespace tesmira {
namespace {

struct Counts {
    int good = 0, bad = 0, failed = 0;
    bool operator==(const Counts&) const = default;
};

void PrintTo(const Counts& c, std::ostream* out) {
    *out << "{good " << c.good << ", bad " << c.bad << ", failed " << c.failed << "}";
}

JournalEntry rating(LocalTime time, bool good, RatingOutcome outcome,
                    std::string account = "星光小店") {
    JournalEntry e;
    e.time = time.secondsSinceEpoch;
    e.account = std::move(account);
    e.orderId = "3100000000000001";
    e.buyerName = "buyer";
    e.good = good;
    e.outcome = outcome;
    return e;
}

// The figures of every one of the 30 days, by its text, those not expected
// at zero.
void expectDays(const std::array<RatingDay, ratingDaysShown>& days, LocalTime firstDay,
                const std::map<std::string, Counts>& expected, const std::string& said) {
    for (int d = 0; d < ratingDaysShown; ++d) {
        const std::string day = timeText(days[d].day).substr(0, 10);
        EXPECT_EQ(days[d].day.secondsSinceEpoch, firstDay.secondsSinceEpoch + d * 86400LL)
            << said << " day " << d;
        const auto wanted = expected.find(day);
        EXPECT_EQ((Counts{days[d].goodConfirmed, days[d].badConfirmed, days[d].failed}),
                  wanted == expected.end() ? Counts{} : wanted->second)
            << said << " on " << day;
    }
}

// The same figures from the journal in memory and from the SQLite one, whose
// filter is SQL.
class RatingDays : public testing::TestWithParam<bool> {
protected:
    RatingJournal& journal() {
        if (!journal_) {
            if (GetParam())
                journal_ = std::make_unique<SqliteJournal>(journalFileIn(directory_.path()));
            else
                journal_ = std::make_unique<test::MemoryJournal>();
        }
        return *journal_;
    }
    void record(JournalEntry entry) { ASSERT_TRUE(journal().record(entry)); }

private:
    test::TemporaryDirectory directory_;
    std::unique_ptr<RatingJournal> journal_;
};

TEST_P(RatingDays, CountsEachOfTheLastThirtyDaysByOutcome) {
    using enum RatingOutcome;
    const LocalTime now = localTimeOf(2026, 12, 11, 15, 0, 0);
    record(rating(localTimeOf(2026, 11, 11, 23, 59, 59), true, confirmed));  // a day too early
    record(rating(localTimeOf(2026, 11, 12), true, confirmed));              // the first day
    record(rating(localTimeOf(2026, 11, 30, 12), false, confirmed));
    record(rating(localTimeOf(2026, 11, 30, 12), false, confirmed));
    record(rating(localTimeOf(2026, 12, 10, 23, 59, 59), true, refused));
    record(rating(localTimeOf(2026, 12, 11), false, confirmed));
    record(rating(localTimeOf(2026, 12, 11, 9), true, confirmed));
    record(rating(localTimeOf(2026, 12, 11, 9, 1), true, confirmed));
    record(rating(localTimeOf(2026, 12, 11, 9, 2), true, unconfirmed));
    record(rating(localTimeOf(2026, 12, 11, 9, 3), false, noAnswer));
    record(rating(localTimeOf(2026, 12, 11, 9, 4), true, noForm));
    record(rating(localTimeOf(2026, 12, 11, 10), true, confirmed, "另一家店"));
    record(rating(localTimeOf(2026, 12, 12), true, confirmed));  // after today: a clock set back

    expectDays(ratingsByDay(journal(), now), localTimeOf(2026, 11, 12),
               {{"2026-11-12", {1, 0, 0}},
                {"2026-11-30", {0, 2, 0}},
                {"2026-12-10", {0, 0, 1}},
                {"2026-12-11", {3, 1, 3}}},
               "every shop");
    expectDays(ratingsByDay(journal(), now, "星光小店"), localTimeOf(2026, 11, 12),
               {{"2026-11-12", {1, 0, 0}},
                {"2026-11-30", {0, 2, 0}},
                {"2026-12-10", {0, 0, 1}},
                {"2026-12-11", {2, 1, 3}}},
               "one shop");
    expectDays(ratingsByDay(journal(), now, "无此店"), localTimeOf(2026, 11, 12), {}, "no shop");
    // At midnight the 30 days move on by one.
    expectDays(ratingsByDay(journal(), localTimeOf(2026, 12, 12)), localTimeOf(2026, 11, 13),
               {{"2026-11-30", {0, 2, 0}},
                {"2026-12-10", {0, 0, 1}},
                {"2026-12-11", {3, 1, 3}},
                {"2026-12-12", {1, 0, 0}}},
               "a day later");
}

// The local time of an instant, as the program's clock reads it in the zone
// in force.
LocalTime localTimeAt(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    return localTimeOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min, local.tm_sec);
}

std::time_t utc(int month, int day, int hour, int minute = 0, int second = 0) {
    return static_cast<std::time_t>(
        localTimeOf(2026, month, day, hour, minute, second).secondsSinceEpoch);
}

// Ratings recorded around Berlin's return to winter time (03:00 summer time
// on 25 October 2026 is 02:00 again), with the clock of each zone: each
// counts on the seller's own calendar day, the 25-hour day among them.
TEST(RatingDaysAcrossATimeChange, CountTheSellersOwnDays) {
    struct Case {
        const char* zone;
        Counts on24, on25, on26;
    };
    const Case cases[] = {
        {"Europe/Berlin", {1, 0, 0}, {4, 0, 0}, {1, 0, 0}},
        {"UTC", {2, 0, 0}, {4, 0, 0}, {}},
        {"Asia/Shanghai", {}, {4, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        const test::ZoneInForce zone(c.zone);
        test::MemoryJournal journal;
        for (const std::time_t instant :
             {utc(10, 24, 21, 59, 59), utc(10, 24, 22), utc(10, 25, 0, 30), utc(10, 25, 1, 30),
              utc(10, 25, 22, 59, 59), utc(10, 25, 23)}) {
            auto entry = rating(localTimeAt(instant), true, RatingOutcome::confirmed);
            journal.record(entry);
        }
        expectDays(ratingsByDay(journal, localTimeAt(utc(10, 26, 10))), localTimeOf(2026, 9, 27),
                   {{"2026-10-24", c.on24}, {"2026-10-25", c.on25}, {"2026-10-26", c.on26}},
                   c.zone);
    }
}

INSTANTIATE_TEST_SUITE_P(Journals, RatingDays, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

std::vector<int> ordersOfEachDay(const DueOrders& due, LocalTime today) {
    std::vector<int> orders;
    for (int d = 0; d < dueDaysShown; ++d) {
        EXPECT_EQ(due.days[d].day.secondsSinceEpoch, today.secondsSinceEpoch + d * 86400LL);
        orders.push_back(due.days[d].orders);
    }
    return orders;
}

TEST(DueDays, CountsTheOrdersByTheDayTheirPeriodEnds) {
    const LocalTime now = localTimeOf(2026, 12, 11, 15);
    const std::vector<LocalTime> deals = {
        localTimeOf(2026, 11, 25, 23, 59, 59),  // ended yesterday
        localTimeOf(2026, 11, 26),              // ended this morning: today
        localTimeOf(2026, 11, 26, 18),          // ends tonight
        localTimeOf(2026, 11, 30, 8),
        localTimeOf(2026, 11, 30, 20),
        localTimeOf(2026, 12, 10, 23, 59, 59),  // the last day shown
        localTimeOf(2026, 12, 11, 0),           // dealt today: the 16th day
    };
    EXPECT_EQ(ordersOfEachDay(ordersByDueDay(deals, now, 5), localTimeOf(2026, 12, 11)),
              (std::vector<int>{2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(ordersOfEachDay(ordersByDueDay({}, now, 5), localTimeOf(2026, 12, 11)),
              std::vector<int>(dueDaysShown, 0));
}

// A deal made just after midnight in summer time ends 15 calendar days later
// in winter time, an hour more than 15 times 24 hours away: still on the
// 15th day of the seller's calendar.
TEST(DueDays, EndOnTheFifteenthCalendarDayAcrossATimeChange) {
    for (const char* zone : {"Europe/Berlin", "Asia/Shanghai"}) {
        const test::ZoneInForce inForce(zone);
        const LocalTime deal = localTimeAt(utc(10, 9, 22, 30));  // 10-10, 00:30 or 06:30
        const LocalTime now = localTimeAt(utc(10, 20, 10));
        const DueOrders due = ordersByDueDay(std::span(&deal, 1), now, 5);
        EXPECT_EQ(due.days[5].orders, 1) << zone;
        EXPECT_EQ(timeText(due.days[5].day), "2026-10-25 00:00:00") << zone;
    }
}

// Automatic rating takes an order once the days left the list shows fall
// under the threshold: the first day is held against the list's own text.
TEST(DueDays, FindsTheFirstDayAutomaticRatingTakesAnOrder) {
    const LocalTime now = localTimeOf(2026, 12, 11, 15);
    const LocalTime dayAfterTheFirst = localTimeOf(2026, 12, 20);
    for (const int threshold : {1, 5, 14}) {
        // The one deal whose days left the list shows under the threshold
        // from that midnight on, and not one second before; within a tenth
        // of a day of 15 - threshold days before it.
        const std::int64_t latest = dayAfterTheFirst.secondsSinceEpoch - (15 - threshold) * 86400LL;
        std::optional<LocalTime> deal;
        for (std::int64_t second = latest - 8640; second <= latest && !deal; ++second) {
            test::FixedClock at(dayAfterTheFirst);
            const LocalTime candidate{second};
            const bool underAtMidnight = leadingDecimal(daysLeftText(at, candidate)) < threshold;
            at.advanceSeconds(-1);
            if (underAtMidnight && leadingDecimal(daysLeftText(at, candidate)) >= threshold)
                deal = candidate;
        }
        ASSERT_TRUE(deal) << threshold;
        const auto first = [&](LocalTime dealTime) {
            return ordersByDueDay(std::span(&dealTime, 1), now, threshold).firstAutomaticRating;
        };
        EXPECT_EQ(first(*deal), dayAfterTheFirst) << threshold;
        EXPECT_EQ(first(LocalTime{deal->secondsSinceEpoch - 1}), localTimeOf(2026, 12, 19))
            << threshold;
    }

    struct Case {
        std::vector<LocalTime> deals;
        int threshold;
        std::optional<LocalTime> first;
    };
    const Case cases[] = {
        // 4.x days left now, under 5: today.
        {{localTimeOf(2026, 11, 30, 20)}, 5, localTimeOf(2026, 12, 11)},
        // Past its period, still listed: today too.
        {{localTimeOf(2026, 11, 1)}, 5, localTimeOf(2026, 12, 11)},
        // 14 days left tomorrow at noon, under 14 from 13:12 on.
        {{localTimeOf(2026, 12, 11, 12)}, 14, localTimeOf(2026, 12, 12)},
        {{localTimeOf(2026, 12, 11, 12), localTimeOf(2026, 12, 5, 12)},
         5,
         localTimeOf(2026, 12, 15)},
        {{localTimeOf(2026, 12, 11, 12)}, 0, std::nullopt},
        {{}, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto due = ordersByDueDay(c.deals, now, c.threshold);
        EXPECT_EQ(due.firstAutomaticRating, c.first)
            << c.threshold << " " << (c.deals.empty() ? "none" : timeText(c.deals.front()));
    }
}

}  // namespace
}  // namespace tesmira
