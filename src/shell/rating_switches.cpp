/*
 * Turns the seller's choice into a saved account setting: each switch refuses before a login,
 * hands the value to the settings store and logs the choice. A failed save logs a warning, and
 * only the automatic-rating switch also tells the seller.
 */
#include "shell/rating_switches.h"

#include "settings/settings_store.h"
#include "text/gbk_texts.h"

namespace tesmira {

bool switchAutoRating(Shop& shop, bool on) {
    if (shop.state.accountName.empty())
        return false;  // nothing to switch before a login: no account's file to keep it in
    const bool saved = saveAutoRateEnabled(shop.settingsDirectory, shop.state, on);
    Controls& c = shop.controls;
    c.log.info(on ? "automatic rating resumed by the seller"
                  : "automatic rating paused by the seller");
    if (!saved) {
        c.log.warning("the automatic-rating switch could not be written");
        // The message joins the resumed or paused text with a not-saved suffix.
        say(shop.state.activity,
            std::string(on ? gbk::autoRatingResumedText : gbk::autoRatingPausedText) +
                std::string(gbk::switchNotSavedSuffix));
    }
    return saved;
}

bool switchBadRatingConfirmation(Shop& shop, bool on) {
    if (shop.state.accountName.empty())
        return false;
    const bool saved = saveConfirmBadRatings(shop.settingsDirectory, shop.state, on);
    shop.controls.log.info(on ? "bad ratings ask first" : "bad ratings go out without asking");
    if (!saved)
        shop.controls.log.warning("the bad-rating confirmation switch could not be written");
    return saved;
}

}  // namespace tesmira
