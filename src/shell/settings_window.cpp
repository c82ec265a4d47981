/*
 * Handlers behind the settings window and the list of buyers rated by hand: each reads the form's
 * GBK boxes, checks them, saves through the settings store into shop.state and the settings
 * directory, and answers with a note on the form. onSettingsWindowCreated fills the boxes from
 * shop.state. submitSettings checks every box before saving any, then saves the threshold, the
 * good texts and the bad text one by one, naming those that failed. Both preset commands go
 * through orderNumberOf, so finding and saving refuse the same order numbers.
 */
#include "shell/settings_window.h"

#include "orders/rating_schedule.h"
#include "settings/settings_store.h"
#include "shell/rating_switches.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

constexpr std::int32_t longestThreshold = 15;   // the marketplace's rating period
constexpr std::size_t longestRateText = 255;    // GBK bytes, as the Windows version's boxes took
constexpr std::size_t longestPresetText = 254;  // its preset box one less

// At the longest threshold the note tells of all orders: 15 takes daysAllOrdersNote, 14 takes
// daysNoteText.
std::string_view daysNoteFor(std::int32_t days) {
    return days >= longestThreshold ? gbk::daysAllOrdersNote : gbk::daysNoteText;
}

void showSwitchSaved(SettingsForm& form, bool saved) {
    form.showNote(saved ? gbk::settingsSavedText : gbk::settingsNotSavedText);
}

}  // namespace

std::optional<std::int32_t> thresholdFromBox(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return 5;
    // Two digits at most, so stoi cannot overflow: " 07 " trims to "07" and reads 7, while "16"
    // passes here and is refused below.
    if (text.size() > 2 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::int32_t days = std::stoi(std::string(text));
    if (days < 1 || days > longestThreshold)
        return std::nullopt;
    return days;
}

void onSettingsWindowCreated(Shop& shop, SettingsForm& form) {
    // The boxes are still filled, since close takes effect only once this handler returns.
    if (shop.state.accountName.empty()) {
        form.close();
    }
    std::vector<std::string> goodTexts{shop.state.goodRateText};
    goodTexts.insert(goodTexts.end(), shop.state.moreGoodRateTexts.begin(),
                     shop.state.moreGoodRateTexts.end());
    form.setGoodText(blocksOfTexts(goodTexts));
    form.setBadText(shop.state.badRateText);
    form.setDaysText(std::to_string(shop.state.autoRateDays));
    form.setDaysNote(daysNoteFor(shop.state.autoRateDays));
    form.setAutoRatingOn(shop.state.autoRateEnabled);
    form.setConfirmationOn(shop.state.confirmBadRatings);
    // A text the boxes do not show, for it could not be read as written.
    form.showNote(textsLeftOutText(shop.state));
}

void submitSettings(Shop& shop, SettingsForm& form) {
    // What the boxes hold is refused whole where a part cannot be saved as
    // typed, so that nothing is half saved.
    const auto daysText = form.daysText();
    // A box holding a character GBK lacks is refused like an unreadable threshold.
    const auto days = daysText ? thresholdFromBox(*daysText) : std::nullopt;
    if (!days) {
        form.setDaysNote(gbk::daysRefusedNote);
        form.showNote(gbk::thresholdRefusedText);
        return;
    }
    const auto good = form.goodText();
    const auto bad = form.badText();
    if (!good || !bad) {
        form.showNote(!good ? gbk::unpostableGoodText : gbk::unpostableBadText);
        return;
    }
    // So are more good texts than the account keeps, or a text too long to post.
    const std::vector<std::string> goodTexts = textsOfBlocks(*good);
    if (goodTexts.size() > mostGoodTexts) {
        form.showNote(gbk::tooManyGoodTextsText);
        return;
    }
    for (const std::string& text : goodTexts) {
        if (text.size() > longestRateText) {
            form.showNote(gbk::goodTextTooLongText);
            return;
        }
    }
    if (bad->size() > longestRateText) {
        form.showNote(gbk::badTextTooLongText);
        return;
    }
    // A blank box was read as 5 and gets its own note; the box is rewritten in plain digits, so "
    // 07" shows as "7".
    const bool emptyBox = daysText->find_first_not_of(' ') == std::string::npos;
    form.setDaysText(std::to_string(*days));
    form.setDaysNote(emptyBox ? gbk::daysEmptyNote : daysNoteFor(*days));
    // Collects the name of each part whose file failed, so a single warning names them all, as in
    // "settings saved but for the threshold the good texts".
    std::string unsaved;
    if (!saveAutoRateDays(shop.settingsDirectory, shop.state, *days))
        unsaved += " the threshold";
    // An empty good box saves nothing and keeps the stored texts; the box is rewritten in the
    // block layout blocksOfTexts gives.
    if (!goodTexts.empty()) {
        if (!saveGoodTexts(shop.settingsDirectory, shop.state, goodTexts))
            unsaved += " the good texts";
        form.setGoodText(blocksOfTexts(goodTexts));
    }
    // Likewise an empty bad box leaves the stored bad text as it was.
    if (!bad->empty()) {
        if (!saveRateText(shop.settingsDirectory, shop.state, RateKind::bad, *bad))
            unsaved += " the bad text";
    }
    if (unsaved.empty()) {
        shop.controls.log.info("settings saved");
        form.showNote(gbk::settingsSavedText);
    } else {
        shop.controls.log.warning("settings saved but for" + unsaved +
                                  ": a file could not be written");
        form.showNote(gbk::settingsNotSavedText);
    }
}

namespace {

// The order number the box holds, or why it holds none: the seller is told.
std::optional<std::string> orderNumberOf(SettingsForm& form) {
    const auto orderId = form.presetOrder();
    // An empty box and one with other characters get different notes; a box GBK cannot read gets
    // the not-digits note.
    if (orderId && orderId->empty()) {
        form.showNote(gbk::orderNumberMissingText);
        return std::nullopt;
    }
    // A preset under any other name could never meet an order of the lists.
    if (!orderId || orderId->find_first_not_of("0123456789") != std::string::npos) {
        form.showNote(gbk::orderNumberNotDigitsText);
        return std::nullopt;
    }
    return orderId;
}

}  // namespace

void findPreset(Shop& shop, SettingsForm& form) {
    const auto orderId = orderNumberOf(form);
    if (!orderId)
        return;
    if (const auto preset = findBadRatePreset(shop.settingsDirectory, shop.state, *orderId)) {
        form.setPresetText(*preset);
        form.showNote(gbk::presetFoundText);
    } else {
        form.showNote(gbk::presetNotFoundText);
    }
}

void submitPreset(Shop& shop, SettingsForm& form) {
    const auto orderId = orderNumberOf(form);
    if (!orderId)
        return;
    const auto text = form.presetText();
    if (!text) {
        form.showNote(gbk::unpostablePresetText);
        return;
    }
    if (text->empty()) {
        form.showNote(gbk::presetTextMissingText);
        return;
    }
    if (text->size() > longestPresetText) {
        form.showNote(gbk::presetTooLongText);
        return;
    }
    // A preset that could not be written stays in the boxes, to be saved again.
    if (!saveBadRatePreset(shop.settingsDirectory, shop.state, *orderId, *text)) {
        shop.controls.log.warning("a bad-rating preset could not be written");
        form.showNote(gbk::presetNotSavedText);
        return;
    }
    // The boxes are cleared only after a successful write.
    form.setPresetOrder("");
    form.setPresetText("");
    form.showNote(gbk::presetSavedText);
}

void onBuyerListOpened(Shop& shop, BuyerListForm& form) {
    form.setBuyersText(linesOfBuyerNames(shop.state.handRatedBuyers));
}

void submitBuyerList(Shop& shop, BuyerListForm& form) {
    const auto text = form.buyersText();
    if (!text) {
        form.showNote(gbk::unpostableBuyerNamesText);
        return;
    }
    std::set<std::string> buyers = buyerNamesOf(*text);
    // markRatedByHandOnly and the log run whether or not the file was written; only the note tells
    // the two cases apart.
    const bool saved = saveHandRatedBuyers(shop.settingsDirectory, shop.state, std::move(buyers));
    markRatedByHandOnly(shop);
    shop.controls.log.info("the list of buyers rated by hand was changed");
    form.showNote(saved ? gbk::buyerListSavedText : gbk::settingsNotSavedText);
    // Refills the box from shop.state, so it shows the names as the shop now holds them rather
    // than as typed.
    onBuyerListOpened(shop, form);
}

void autoRatingSwitched(Shop& shop, SettingsForm& form, bool on) {
    showSwitchSaved(form, switchAutoRating(shop, on));
    // The switch is redrawn from shop.state after the attempt, so it shows what the account holds,
    // whatever the save did.
    form.setAutoRatingOn(shop.state.autoRateEnabled);
}

void confirmationSwitched(Shop& shop, SettingsForm& form, bool on) {
    showSwitchSaved(form, switchBadRatingConfirmation(shop, on));
    form.setConfirmationOn(shop.state.confirmBadRatings);
}

}  // namespace tesmira
