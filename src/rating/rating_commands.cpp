#include "rating/rating_commands.h"

#include <string>

#include "journal/journal_record.h"
#include "rating/submit_rating.h"
#include "settings/settings_store.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

// Rates the selected rows of `list`, the last selected first. A row whose
// rating the marketplace did not confirm stays where it is; once a request
// gets no answer at all, the rows still to come are left as they are too,
// rather than waiting a time-out each. Returns how many were not rated.
template <typename TextFor>
int rateSelectedRows(Program& program, OrderList& list, bool good, const TextFor& textFor) {
    const std::vector<int> selected = list.selectedRows();
    int failed = 0;
    bool answering = true;
    for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
        const std::string orderId = list.cellText(*row, 0);
        if (!answering) {
            ++failed;
            continue;
        }
        const std::string text = textFor(orderId);
        const RatingAttempt attempt = attemptRating(program, orderId, text, good ? "1" : "-1");
        journalRatingAttempt(program, RatingSource::orderMenu, orderId, list.cellText(*row, 1),
                             good, text, attempt);
        if (attempt.outcome == RatingOutcome::confirmed) {
            list.deleteRow(*row);
        } else {
            ++failed;
            answering = attempt.outcome != RatingOutcome::noAnswer;
        }
    }
    return failed;
}

}  // namespace

void rateSelectedOrders(Program& program) {
    Controls& c = program.controls;
    SharedState& state = program.state;
    // A failed rating keeps its row and the status says how many failed; the
    // first design dropped such rows and reported them all as rated.
    const auto reportFailures = [&](int failed, std::string_view allDone) {
        c.statusBar.setText(1, failed == 0
                                   ? std::string(allDone)
                                   : std::to_string(failed) + std::string(gbk::ordersFailedSuffix));
    };
    if (state.activeListName == gbk::pendingListName) {
        const int failed = rateSelectedRows(program, c.pendingList, true,
                                            [&](const std::string&) { return state.goodRateText; });
        reportFailures(failed, gbk::allOrdersRatedText);
        showRatedToday(program);
    } else if (state.activeListName == gbk::ratedListName) {
        const int failed =
            rateSelectedRows(program, c.ratedList, false, [&](const std::string& orderId) {
                return badRatingTextFor(program.settingsDirectory, state, orderId);
            });
        reportFailures(failed, gbk::badRatingsDoneText);
        showRatedToday(program);
        state.popupAddress = "https://" + program.hosts.rateHost + "/myRate.htm";
        c.popup.openPopupWindow();
    }
    showJournalUnavailable(program);
    state.activeListName.clear();
}

}  // namespace tesmira
