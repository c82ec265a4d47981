#include "shell/rating_switches.h"

#include "settings/settings_store.h"
#include "text/gbk_texts.h"

namespace tesmira {

bool switchAutoRating(Program& program, bool on) {
    if (program.state.accountName.empty())
        return false;  // nothing to switch before a login: no account's file to keep it in
    const bool saved = saveAutoRateEnabled(program.settingsDirectory, program.state, on);
    Controls& c = program.controls;
    c.log.info(on ? "automatic rating resumed by the seller"
                  : "automatic rating paused by the seller");
    if (!saved) {
        c.log.warning("the automatic-rating switch could not be written");
        say(program.state.activity,
            std::string(on ? gbk::autoRatingResumedText : gbk::autoRatingPausedText) +
                std::string(gbk::switchNotSavedSuffix));
    }
    return saved;
}

bool switchBadRatingConfirmation(Program& program, bool on) {
    if (program.state.accountName.empty())
        return false;
    const bool saved = saveConfirmBadRatings(program.settingsDirectory, program.state, on);
    program.controls.log.info(on ? "bad ratings ask first" : "bad ratings go out without asking");
    if (!saved)
        program.controls.log.warning("the bad-rating confirmation switch could not be written");
    return saved;
}

}  // namespace tesmira
