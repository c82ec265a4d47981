/*
 * Maps calendar fields to one count of seconds, with day counts from std::chrono's civil calendar,
 * and reads and writes the "YYYY-MM-DD HH:MM:SS" form on top of it. Parsing checks every field
 * before localTimeOf sees it. readTimeText and timeText both clamp to earliestLocalTime through
 * latestLocalTime.
 */
#include "text/local_time.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace tesmira {
namespace {

constexpr std::int64_t secondsPerDay = 86400;

bool isAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads between minDigits and maxDigits decimal digits at `position`.
std::optional<int> readNumber(std::string_view text, std::size_t& position, int minDigits,
                              int maxDigits) {
    // Takes digits greedily up to maxDigits. With two allowed, "123" yields 12 and leaves the 3
    // for the caller's separator check to refuse.
    int value = 0;
    int digits = 0;
    while (position < text.size() && digits < maxDigits && text[position] >= '0' &&
           text[position] <= '9') {
        value = value * 10 + (text[position] - '0');
        ++position;
        ++digits;
    }
    if (digits < minDigits) {
        return std::nullopt;
    }
    return value;
}

bool expect(std::string_view text, std::size_t& position, char separator) {
    if (position < text.size() && text[position] == separator) {
        ++position;
        return true;
    }
    return false;
}

// month must be 1 to 12, since it indexes the table. 1900 is no leap year (divisible by 100, not
// by 400), while 2000 is.
int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

// sys_days counts days from 1970-01-01, negative before it. For 1970-01-02 01:00:00 this gives 1 ×
// 86400 + 3600 = 90000.
LocalTime localTimeOf(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const auto date =
        sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day));
    const std::int64_t days = date.time_since_epoch().count();
    return LocalTime{days * secondsPerDay + hour * 3600 + minute * 60 + second};
}

// Year 100 prints as 0100 through timeText's %04d, and parseTimeText's four-digit year reads that
// back.
LocalTime earliestLocalTime() {
    return localTimeOf(100, 1, 1);
}
LocalTime latestLocalTime() {
    return localTimeOf(9999, 12, 31, 23, 59, 59);
}

std::optional<LocalTime> parseTimeText(std::string_view text) {
    while (!text.empty() && isAsciiBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isAsciiBlank(text.back())) {
        text.remove_suffix(1);
    }
    std::size_t at = 0;
    const auto year = readNumber(text, at, 4, 4);
    if (!year || !expect(text, at, '-'))
        return std::nullopt;
    const auto month = readNumber(text, at, 1, 2);
    if (!month || !expect(text, at, '-'))
        return std::nullopt;
    const auto day = readNumber(text, at, 1, 2);
    if (!day || !expect(text, at, ' '))
        return std::nullopt;
    const auto hour = readNumber(text, at, 1, 2);
    if (!hour || !expect(text, at, ':'))
        return std::nullopt;
    const auto minute = readNumber(text, at, 1, 2);
    if (!minute || !expect(text, at, ':'))
        return std::nullopt;
    const auto second = readNumber(text, at, 1, 2);
    // Anything after the seconds, such as a trailing zone letter, makes the text invalid.
    if (!second || at != text.size())
        return std::nullopt;

    // The || order checks the month range before daysInMonth indexes its table. 2023-02-29 fails
    // on the day.
    if (*month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    return localTimeOf(*year, *month, *day, *hour, *minute, *second);
}

LocalTime readTimeText(std::string_view text) {
    // Years 0000 to 0099 parse but fall below the range, so the clamp lifts them to the earliest
    // time.
    const LocalTime time = parseTimeText(text).value_or(earliestLocalTime());
    return std::clamp(time, earliestLocalTime(), latestLocalTime());
}

namespace {

class SystemClock final : public Clock {
public:
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets. The _s and _r forms fill the
    // caller's tm instead of a shared one.
    LocalTime now() const override {
        const std::time_t utc = std::time(nullptr);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &utc);
#else
        localtime_r(&utc, &local);
#endif
        return localTimeOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec);
    }
};

}  // namespace

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

}  // namespace tesmira

namespace tesmira {
namespace {

// Rounded down, for any 64-bit count.
std::int64_t daysOf(std::int64_t seconds) {
    // Division truncates toward zero. For -1 second the quotient is 0 and the remainder negative,
    // so the result is corrected to day -1. For -86400 the remainder is 0, so it stays day -1.
    return seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
}

}  // namespace

std::string timeText(LocalTime time) {
    using namespace std::chrono;
    // A time from a damaged file may be any number: it is shown at the edge
    // of the range every time is limited to.
    const std::int64_t seconds =
        std::clamp(time.secondsSinceEpoch, earliestLocalTime().secondsSinceEpoch,
                   latestLocalTime().secondsSinceEpoch);
    const std::int64_t days = daysOf(seconds);
    const year_month_day date{sys_days{std::chrono::days{days}}};
    // inDay stays within 0 to 86399 because daysOf floors. 90000 seconds gives day 1 and 3600,
    // printed as 1970-01-02 01:00:00.
    const std::int64_t inDay = seconds - days * 86400;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                  static_cast<int>(inDay % 60));
    return text;
}

LocalTime startOfDay(LocalTime time) {
    // Floors like timeText, so -1 second maps to -86400, the midnight that starts 1969-12-31.
    return LocalTime{daysOf(time.secondsSinceEpoch) * 86400};
}

}  // namespace tesmira
