#pragma once
// The figures behind the two charts of the seller's record: the ratings of
// the last 30 days, day by day, and the orders listed now by the day their
// rating period ends. A day is a local calendar day of the seller's. The
// journal and the lists keep local wall-clock times, so a day is 86,400 of
// their seconds whatever the clock did that day: a change to or from summer
// time moves the wall clock, not the days.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "core/rating_journal.h"
#include "text/local_time.h"

namespace tesmira {

inline constexpr int ratingDaysShown = 30;
inline constexpr int dueDaysShown = 15;

struct RatingDay {
    LocalTime day;  // its midnight
    int goodConfirmed = 0;
    int badConfirmed = 0;
    int failed = 0;  // every other outcome, good or bad: unconfirmed, refused, no form, no answer
};

// The 30 days ending with the day of `now`, oldest first, a day without
// ratings at zero; the ratings of one shop (`account`, UTF-8) or, empty, of
// every one. What the journal holds after `now`'s day (a clock set back)
// counts nowhere.
std::array<RatingDay, ratingDaysShown> ratingsByDay(RatingJournal& journal, LocalTime now,
                                                    const std::string& account = {});

struct DueDay {
    LocalTime day;  // its midnight
    int orders = 0;
};

struct DueOrders {
    // Today and the 14 days after it: the orders whose rating period ends
    // that day. An order past its period, or dealt today (its period ends on
    // the 16th day), counts in none.
    std::array<DueDay, dueDaysShown> days;
    // The first day on which automatic rating rates one of the orders: the
    // day their days left, as the list shows them to one decimal, first fall
    // under the threshold; today for an order already there. None without
    // orders, or for a threshold of no days.
    std::optional<LocalTime> firstAutomaticRating;
};

// The orders listed now, by their deal times; `autoRateDays` the threshold
// of automatic rating. Pass only the orders automatic rating may take (not
// those of buyers the seller rates by hand) for its first day to be theirs.
DueOrders ordersByDueDay(std::span<const LocalTime> dealTimes, LocalTime now, int autoRateDays);

}  // namespace tesmira
