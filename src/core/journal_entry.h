#pragma once
// One rating attempt as the journal keeps it: who started it, what was sent,
// how the marketplace took it. Texts are UTF-8 here, unlike the rest of the
// program's: the journal is for the seller's own reading and tools.

#include <cstdint>
#include <string>

#include "core/rating_outcome.h"

namespace tesmira {

enum class RatingSource {
    automatic,    // the automatic tick
    doubleClick,  // a double click on a list
    orderMenu,    // the order menu's "评价选中订单"
};

struct JournalEntry {
    std::int64_t id = 0;    // given by the journal, in the order of recording
    std::int64_t time = 0;  // local time, seconds since the epoch
    std::string account, orderId, buyerName;
    bool good = true;  // a good rating, else a bad one
    RatingSource source = RatingSource::automatic;
    std::string text;  // the rating text sent
    RatingOutcome outcome = RatingOutcome::noAnswer;
    std::string cause;  // why it failed, in the seller's words; empty when confirmed
};

// Which entries the history shows, newest first.
struct HistoryFilter {
    std::int64_t since = 0;     // entries at or after this local time; 0 for all
    std::string account{};      // UTF-8; empty for every account
    bool failuresOnly = false;  // everything but confirmed ratings
    bool confirmedOnly = false;
    std::string search{};  // UTF-8: part of an order number or of a buyer's name
};

}  // namespace tesmira
