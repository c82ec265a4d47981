/*
 * Converts the GBK texts the program holds to UTF-8 for the rating journal, writes each attempt
 * with the shop clock's time and the logged-in account, and reads the journal back for the
 * confirmed check and today's confirmed count. A failed write only sets journalWriteFailed.
 * showJournalUnavailable turns that flag into one status message per run by also setting
 * journalUnavailableShown, so it only has something to say after journalRatingAttempt has run.
 */
#include "rating/journal_record.h"

#include <cstdio>

#include "core/rating_journal.h"
#include "text/gbk_conversion.h"
#include "text/gbk_texts.h"

namespace tesmira {

void journalRatingAttempt(Shop& shop, RatingSource source, std::string_view orderId,
                          std::string_view buyerName, bool good, std::string_view text,
                          const RatingAttempt& attempt) {
    JournalEntry entry;
    entry.time = shop.controls.clock.now().secondsSinceEpoch;
    // The account is converted the same way as in confirmedInJournal and showRatedToday, so
    // entries written here match what those look up.
    entry.account = utf8FromGbkReplacing(shop.state.accountName);
    entry.orderId = utf8FromGbkReplacing(orderId);
    entry.buyerName = utf8FromGbkReplacing(buyerName);
    entry.good = good;
    entry.source = source;
    entry.text = utf8FromGbkReplacing(text);
    entry.outcome = attempt.outcome;
    entry.cause = utf8FromGbkReplacing(attempt.cause);
    // A failed write is only noted, and the caller's rating goes on as if it had been journalled.
    if (!shop.controls.journal.record(entry))
        shop.state.journalWriteFailed = true;
}

void showJournalUnavailable(Shop& shop) {
    if (shop.state.journalWriteFailed && !shop.state.journalUnavailableShown) {
        shop.state.journalUnavailableShown = true;
        say(shop.state.activity, std::string(gbk::journalUnavailableText));
    }
}

// Both keys go through the same replacing conversion as when the entry was written; otherwise a
// GBK name would never match.
bool confirmedInJournal(Shop& shop, std::string_view orderId) {
    return shop.controls.journal.confirmed(utf8FromGbkReplacing(shop.state.accountName),
                                           utf8FromGbkReplacing(orderId));
}

void showRatedToday(Shop& shop) {
    HistoryFilter today;
    today.since = startOfDay(shop.controls.clock.now()).secondsSinceEpoch;
    today.account = utf8FromGbkReplacing(shop.state.accountName);
    today.confirmedOnly = true;
    shop.state.activity.ratedToday = shop.controls.journal.count(today);
}

std::string autoRatedStatus(LocalTime now, int rated, int failed) {
    const std::string time = timeText(now).substr(11, 5);  // HH:MM
    std::string text = std::string(gbk::autoRatedPrefix) + std::to_string(rated) +
                       std::string(gbk::autoRatedOrders) + time +
                       std::string(gbk::closingParenthesis);
    // With failed at zero only the rated count and the time are said; rated 3, failed 2 appends
    // the comma, "2" and the suffix.
    if (failed > 0) {
        text += std::string(gbk::ideographicComma) + std::to_string(failed) +
                std::string(gbk::failedCountSuffix);
    }
    return text;
}

}  // namespace tesmira
