/*
 * Builds the history table's titles and cells, converting the program's GBK words to UTF-8.
 * words() and the titles are function-local statics, so each word is converted on the first call
 * and shared afterwards. historyCells maps an entry's fields onto the nine columns, choosing the
 * words for its rating, source and outcome.
 */
#include "journal/history_table.h"

#include "text/gbk_conversion.h"
#include "text/gbk_texts.h"
#include "text/local_time.h"

namespace tesmira {
namespace {

// The program's words are GBK; the table's are UTF-8, converted once.
std::string utf8(std::string_view gbkWord) {
    return utf8FromGbkReplacing(gbkWord);
}

struct Words {
    std::string good, bad, automatic, doubleClick, orderMenu, confirmed, unconfirmed, refused,
        noForm, noAnswer;
};

const Words& words() {
    // The members are listed in the order of Words' fields; swapping two entries would put a wrong
    // word in the table.
    static const Words all{
        utf8(gbk::goodRatingWord),  utf8(gbk::badRatingWord), utf8(gbk::automaticWord),
        utf8(gbk::doubleClickWord), utf8(gbk::orderMenuWord), utf8(gbk::confirmedWord),
        utf8(gbk::unconfirmedWord), utf8(gbk::refusedWord),   utf8(gbk::noFormWord),
        utf8(gbk::noAnswerWord),
    };
    return all;
}

const std::string& sourceWord(RatingSource source) {
    switch (source) {
        case RatingSource::doubleClick:
            return words().doubleClick;
        case RatingSource::orderMenu:
            return words().orderMenu;
        // Any source other than double-click or order menu is shown as automatic.
        default:
            return words().automatic;
    }
}

const std::string& outcomeWord(RatingOutcome outcome) {
    switch (outcome) {
        case RatingOutcome::confirmed:
            return words().confirmed;
        case RatingOutcome::unconfirmed:
            return words().unconfirmed;
        case RatingOutcome::refused:
            return words().refused;
        case RatingOutcome::noForm:
            return words().noForm;
        // noAnswer and any value outside the listed ones both get the no-answer word.
        default:
            return words().noAnswer;
    }
}

}  // namespace

const std::array<std::string, historyColumnCount>& historyColumnTitles() {
    static const std::array<std::string, historyColumnCount> titles{
        utf8(gbk::timeColumn),   utf8(gbk::orderNumberColumn), utf8(gbk::buyerColumn),
        utf8(gbk::ratingColumn), utf8(gbk::sourceColumn),      utf8(gbk::outcomeColumn),
        utf8(gbk::textColumn),   utf8(gbk::causeColumn),       utf8(gbk::shopColumn),
    };
    return titles;
}

std::array<std::string, historyColumnCount> historyCells(const JournalEntry& entry) {
    // This order must match the titles: cell 0 is the time, cell 3 the rating word and cell 8 the
    // account, under the shop title.
    return {timeText(LocalTime{entry.time}),
            entry.orderId,
            entry.buyerName,
            entry.good ? words().good : words().bad,
            sourceWord(entry.source),
            outcomeWord(entry.outcome),
            entry.text,
            entry.cause,
            entry.account};
}

}  // namespace tesmira
