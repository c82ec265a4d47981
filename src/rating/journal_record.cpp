#include "rating/journal_record.h"

#include <cstdio>

#include "core/rating_journal.h"
#include "text/gbk_conversion.h"
#include "text/gbk_texts.h"

namespace tesmira {

void journalRatingAttempt(Program& program, RatingSource source, std::string_view orderId,
                          std::string_view buyerName, bool good, std::string_view text,
                          const RatingAttempt& attempt) {
    JournalEntry entry;
    entry.time = program.controls.clock.now().secondsSinceEpoch;
    entry.account = utf8FromGbkReplacing(program.state.accountName);
    entry.orderId = utf8FromGbkReplacing(orderId);
    entry.buyerName = utf8FromGbkReplacing(buyerName);
    entry.good = good;
    entry.source = source;
    entry.text = utf8FromGbkReplacing(text);
    entry.outcome = attempt.outcome;
    entry.cause = utf8FromGbkReplacing(attempt.cause);
    if (!program.controls.journal.record(entry))
        program.state.journalWriteFailed = true;
}

void showJournalUnavailable(Program& program) {
    if (program.state.journalWriteFailed && !program.state.journalUnavailableShown) {
        program.state.journalUnavailableShown = true;
        say(program.state.activity, std::string(gbk::journalUnavailableText));
    }
}

bool confirmedInJournal(Program& program, std::string_view orderId) {
    return program.controls.journal.confirmed(utf8FromGbkReplacing(program.state.accountName),
                                              utf8FromGbkReplacing(orderId));
}

void showRatedToday(Program& program) {
    HistoryFilter today;
    today.since = startOfDay(program.controls.clock.now()).secondsSinceEpoch;
    today.account = utf8FromGbkReplacing(program.state.accountName);
    today.confirmedOnly = true;
    program.state.activity.ratedToday = program.controls.journal.count(today);
}

std::string autoRatedStatus(LocalTime now, int rated, int failed) {
    const std::string time = timeText(now).substr(11, 5);  // HH:MM
    std::string text = std::string(gbk::autoRatedPrefix) + std::to_string(rated) +
                       std::string(gbk::autoRatedOrders) + time +
                       std::string(gbk::closingParenthesis);
    if (failed > 0) {
        text += std::string(gbk::ideographicComma) + std::to_string(failed) +
                std::string(gbk::failedCountSuffix);
    }
    return text;
}

}  // namespace tesmira
