#include "journal/rating_days.h"

#include <algorithm>

namespace tesmira {
namespace {

constexpr std::int64_t secondsPerDay = 86400;
// The marketplace's rating period, 15 days after the deal (pages/deal_time.h,
// a layer this one does not see).
constexpr std::int64_t ratingPeriodDays = 15;
// The list shows the days left rounded to one decimal, half away from zero:
// it reads under a threshold of whole days once 0.05 days (4,320 s) less
// than the threshold are left.
constexpr std::int64_t shownRoundingSeconds = secondsPerDay / 20;

// Days from `first` to the day of `time`, both midnights' days.
std::int64_t dayIndex(LocalTime first, LocalTime time) {
    return (startOfDay(time).secondsSinceEpoch - first.secondsSinceEpoch) / secondsPerDay;
}

LocalTime dayAfter(LocalTime day, std::int64_t days) {
    return LocalTime{day.secondsSinceEpoch + days * secondsPerDay};
}

}  // namespace

std::array<RatingDay, ratingDaysShown> ratingsByDay(RatingJournal& journal, LocalTime now,
                                                    const std::string& account) {
    const LocalTime first = dayAfter(startOfDay(now), 1 - ratingDaysShown);
    std::array<RatingDay, ratingDaysShown> days;
    for (int d = 0; d < ratingDaysShown; ++d)
        days[d].day = dayAfter(first, d);
    HistoryFilter filter;
    filter.since = first.secondsSinceEpoch;
    filter.account = account;
    journal.each(filter, [&](const JournalEntry& entry) {
        const std::int64_t d = dayIndex(first, LocalTime{entry.time});
        if (d >= 0 && d < ratingDaysShown) {
            RatingDay& day = days[d];
            if (entry.outcome != RatingOutcome::confirmed)
                ++day.failed;
            else if (entry.good)
                ++day.goodConfirmed;
            else
                ++day.badConfirmed;
        }
        return true;
    });
    return days;
}

DueOrders ordersByDueDay(std::span<const LocalTime> dealTimes, LocalTime now, int autoRateDays) {
    const LocalTime today = startOfDay(now);
    DueOrders due;
    for (int d = 0; d < dueDaysShown; ++d)
        due.days[d].day = dayAfter(today, d);
    for (const LocalTime deal : dealTimes) {
        const std::int64_t d = dayIndex(today, dayAfter(deal, ratingPeriodDays));
        if (d >= 0 && d < dueDaysShown)
            ++due.days[d].orders;
        if (autoRateDays <= 0)
            continue;
        const LocalTime rated{deal.secondsSinceEpoch +
                              (ratingPeriodDays - autoRateDays) * secondsPerDay +
                              shownRoundingSeconds + 1};
        const LocalTime day = std::max(today, startOfDay(rated));
        if (!due.firstAutomaticRating || day < *due.firstAutomaticRating)
            due.firstAutomaticRating = day;
    }
    return due;
}

}  // namespace tesmira
