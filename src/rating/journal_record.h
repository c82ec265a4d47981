#pragma once
// What the handlers write to the journal of ratings, and read from it: every
// attempt as it ends, whoever started it; whether an order was confirmed
// before; and what the seller sees of it in the status bar and the tray's tip.

#include <string>
#include <string_view>

#include "core/journal_entry.h"
#include "core/shop.h"

namespace tesmira {

// Records one attempt, its texts in GBK as the program holds them. A journal
// that cannot be written never stops a rating.
void journalRatingAttempt(Shop& shop, RatingSource source, std::string_view orderId,
                          std::string_view buyerName, bool good, std::string_view text,
                          const RatingAttempt& attempt);

// The last word of a handler that rated: the status bar says once in a run
// that the journal could not be written. Said at the end, it is not lost
// under the handler's own status text.
void showJournalUnavailable(Shop& shop);

// True when the journal shows the order rated, and confirmed, for the
// logged-in account: an automatic rating must not post it again.
bool confirmedInJournal(Shop& shop, std::string_view orderId);

// The tray's tip: the account's name and the orders confirmed for it today.
void showRatedToday(Shop& shop);

// "已自动评价 N 个订单（HH:MM）", with "，N 个未确认" when some were not
// confirmed (GBK): a failed try may have been taken, so none is called failed.
std::string autoRatedStatus(LocalTime now, int rated, int failed);

}  // namespace tesmira
