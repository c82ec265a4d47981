/*
 * Tests the days-left text: fifteen days counted down from the deal time, shown with one decimal
 * and a trailing gbk 天. Halves round away from zero, and a minus sign is kept just past the
 * deadline. The same cases must hold under a locale whose decimal point is a comma, and
 * leadingDecimal must read the texts back. compareTimes must order time texts by the instants they
 * name, with unreadable text at the low end.
 */
#include "pages/deal_time.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/fixed_clock.h"
#include "support/gbk_text.h"
#include "support/locale_in_force.h"
#include "text/decimal_text.h"

namespace tesmira {
namespace {

constexpr std::int64_t hour = 3600;
constexpr std::int64_t day = 24 * hour;

// Shared by both tests, so the same cases run under the default locale and under the comma locale.
void expectFifteenDaysCountedDown() {
    const LocalTime now = localTimeOf(2026, 12, 11, 9, 30, 0);
    const test::FixedClock clock(now);
    // Days left is 15 minus the days since the deal. For example, 36 hours before now is 1.5 days,
    // which leaves 13.5.
    const std::pair<std::int64_t, std::string> cases[] = {
        // seconds before now, text
        {15 * day, "0.0"},
        {36 * hour, "13.5"},
        {16 * day + 12 * hour, "-1.5"},
        {0, "15.0"},
        {-2 * day, "17.0"},                                // a deal time after now
        {static_cast<std::int64_t>(2.66 * day), "12.3"},   // 12.34 left
        {static_cast<std::int64_t>(2.04 * day), "13.0"},   // 12.96 left
        {static_cast<std::int64_t>(17.25 * day), "-2.3"},  // -2.25 left, away from zero
        {static_cast<std::int64_t>(10.04 * day), "5.0"},   // 4.96 left: shown as 5.0
        {static_cast<std::int64_t>(10.06 * day), "4.9"},   // 4.94 left
        {15 * day + 60, "-0.0"},                           // just past the deadline keeps its sign
        {15 * day - 60, "0.0"},
    };
    // A negative offset puts the deal after now, so more than 15 days are left. For example, a
    // deal 2 days ahead leaves 17.0.
    for (const auto& [before, text] : cases) {
        EXPECT_EQ(daysLeftText(clock, LocalTime{now.secondsSinceEpoch - before}),
                  text + test::gbk("天"))
            << before << " s before now";
    }
}

TEST(DaysLeftText, CountsDownFifteenDaysFromTheDeal) {
    expectFifteenDaysCountedDown();
}

// The desktop takes its locale from the environment: a decimal comma there
// must change neither the text the lists show nor the number read back from it.
TEST(DaysLeftText, ReadsAndWritesTheSameUnderACommaDecimalLocale) {
    const test::LocaleInForce locale(test::commaDecimalLocale);
    ASSERT_TRUE(locale.inForce()) << "scripts/setup installs " << test::commaDecimalLocale;
    // snprintf shows that the C library really prints the comma, so the checks below test
    // something under that locale.
    char check[16];
    std::snprintf(check, sizeof check, "%.1f", 13.5);
    ASSERT_STREQ(check, "13,5") << "the locale's own decimal comma is in force";

    expectFifteenDaysCountedDown();
    // Leading space and "+" are skipped, "-0.0" reads as 0, and text with no number at its start
    // reads as 0.
    const std::pair<std::string, double> readBack[] = {
        {"13.5", 13.5}, {"-2.3", -2.3}, {"4.9", 4.9}, {" +7", 7}, {"-0.0", 0}, {"x", 0},
    };
    for (const auto& [text, value] : readBack)
        EXPECT_DOUBLE_EQ(leadingDecimal(text + test::gbk("天")), value) << text;
}

TEST(DaysLeftText, AnUnreadableDealTimeIsFarBelowAnyThreshold) {
    const test::FixedClock clock(localTimeOf(2026, 12, 11));
    const std::string text = daysLeftText(clock, readTimeText("garbage"));
    // The unreadable time reads as a far-past instant, so the count is hugely negative and falls
    // below any days-left threshold.
    EXPECT_EQ(text, "-703786.0" + test::gbk("天"));
}

TEST(CompareTimes, OrdersTimeTextsAsPointsInTime) {
    struct Case {
        std::string_view a, b;
        int result;
    };
    // Unpadded fields compare equal to padded ones. Garbage ties with year 0100 and falls before
    // 1970, and two empty texts compare equal.
    const Case cases[] = {
        {"2016-03-01 12:30:45", "2016-02-28 08:00:00", 1},
        {"2016-02-28 08:00:00", "2016-03-01 12:30:45", -1},
        {"2016-02-28 08:00:00", "2016-2-28 8:0:0", 0},
        {"garbage", "0100-01-01 00:00:00", 0},
        {"garbage", "1970-01-01 00:00:00", -1},
        {"", "", 0},
        {"2016-01-01 00:00:01", "2016-01-01 00:00:00", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareTimes(c.a, c.b), c.result) << c.a << " vs " << c.b;
    }
}

}  // namespace
}  // namespace tesmira
