#pragma once
// One order rated, whoever asks for it (the tick, a double click, the order
// menu): the marketplace's form fetched and posted with the account's text
// for the kind, the attempt journalled, and once the marketplace has
// confirmed it, the order's row gone from its list and the day's count in the
// tray's tip. What the caller then tells the seller is its own.

#include <string>

#include "core/journal_entry.h"
#include "core/shop.h"
#include "rating/submit_rating.h"

namespace tesmira {

// The text a rating of `kind` posts for the order: one of the account's good
// texts at random, or the order's bad-rating preset, else the general bad
// text; none where the account has no text of the kind that can be posted.
std::optional<std::string> ratingTextFor(Shop& shop, const std::string& orderId, RatingKind kind);
std::optional<std::string> pickGoodText(SharedState& state);
// What the seller reads when a rating of `kind` has no text to post: which
// file could not be read, and why (GBK).
std::string noRatingTextText(const SharedState& state, RatingKind kind);

enum class AfterConfirmed { removeRow, keepRow };

// Rates the order with `text`, which the command chose when it began.
Task<RatingAttempt> rateOrder(Shop& shop, ListRole list, std::string orderId, RatingKind kind,
                              RatingSource source, std::string text,
                              AfterConfirmed after = AfterConfirmed::removeRow);

OrderList& listOf(Shop& shop, ListRole list);

// What the status bar says of a rating the marketplace did not confirm: why,
// in the seller's words (GBK). One that may have been taken all the same is
// said to be unconfirmed, not failed.
std::string ratingFailedText(const RatingAttempt& attempt);

}  // namespace tesmira
