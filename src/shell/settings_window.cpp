#include "shell/settings_window.h"

#include "orders/rating_schedule.h"
#include "settings/settings_store.h"
#include "shell/rating_switches.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

constexpr std::int32_t longestThreshold = 15;  // the marketplace's rating period
constexpr std::size_t longestRateText = 255;   // GBK bytes, as the text boxes take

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
    if (text.size() > 2 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::int32_t days = std::stoi(std::string(text));
    if (days < 1 || days > longestThreshold)
        return std::nullopt;
    return days;
}

void onSettingsWindowCreated(Program& program, SettingsForm& form) {
    if (program.state.accountName.empty()) {
        form.close();
    }
    std::vector<std::string> goodTexts{program.state.goodRateText};
    goodTexts.insert(goodTexts.end(), program.state.moreGoodRateTexts.begin(),
                     program.state.moreGoodRateTexts.end());
    form.setGoodText(blocksOfTexts(goodTexts));
    form.setBadText(program.state.badRateText);
    form.setDaysText(std::to_string(program.state.autoRateDays));
    form.setDaysNote(daysNoteFor(program.state.autoRateDays));
    form.setAutoRatingOn(program.state.autoRateEnabled);
    form.setConfirmationOn(program.state.confirmBadRatings);
    // A text the boxes do not show, for it could not be read as written.
    form.showNote(textsLeftOutText(program.state));
}

void submitSettings(Program& program, SettingsForm& form) {
    // A threshold the program would read otherwise than the seller meant is
    // refused whole, texts and all, so that nothing is half saved.
    const auto days = thresholdFromBox(form.daysText());
    if (!days) {
        form.setDaysNote(gbk::daysRefusedNote);
        form.showNote(gbk::thresholdRefusedText);
        return;
    }
    // So are more good texts than the account keeps, or one too long to post.
    const std::vector<std::string> goodTexts = textsOfBlocks(form.goodText());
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
    form.setDaysText(std::to_string(*days));
    form.setDaysNote(daysNoteFor(*days));
    std::string unsaved;
    if (!saveAutoRateDays(program.settingsDirectory, program.state, *days))
        unsaved += " the threshold";
    if (!goodTexts.empty()) {
        if (!saveGoodTexts(program.settingsDirectory, program.state, goodTexts))
            unsaved += " the good texts";
        form.setGoodText(blocksOfTexts(goodTexts));
    }
    if (const std::string bad = form.badText(); !bad.empty()) {
        if (!saveRateText(program.settingsDirectory, program.state, RateKind::bad, bad))
            unsaved += " the bad text";
    }
    if (unsaved.empty()) {
        program.controls.log.info("settings saved");
        form.showNote(gbk::settingsSavedText);
    } else {
        program.controls.log.warning("settings saved but for" + unsaved +
                                     ": a file could not be written");
        form.showNote(gbk::settingsNotSavedText);
    }
}

void findPreset(Program& program, SettingsForm& form) {
    const std::string orderId = form.presetOrder();
    if (orderId.empty()) {
        return;
    }
    if (const auto preset = findBadRatePreset(program.settingsDirectory, program.state, orderId)) {
        form.setPresetText(*preset);
        form.showNote("");
    } else {
        form.showNote(gbk::presetNotFoundText);
    }
}

void submitPreset(Program& program, SettingsForm& form) {
    const std::string orderId = form.presetOrder();
    const std::string text = form.presetText();
    if (orderId.empty() || text.empty()) {
        return;
    }
    // A preset that could not be written stays in the boxes, to be saved again.
    if (!saveBadRatePreset(program.settingsDirectory, program.state, orderId, text)) {
        program.controls.log.warning("a bad-rating preset could not be written");
        form.showNote(gbk::presetNotSavedText);
        return;
    }
    form.setPresetOrder("");
    form.setPresetText("");
    form.showNote(gbk::presetSavedText);
}

void onBuyerListOpened(Program& program, BuyerListForm& form) {
    form.setBuyersText(linesOfBuyerNames(program.state.handRatedBuyers));
}

void submitBuyerList(Program& program, BuyerListForm& form) {
    std::set<std::string> buyers = buyerNamesOf(form.buyersText());
    const bool saved =
        saveHandRatedBuyers(program.settingsDirectory, program.state, std::move(buyers));
    markRatedByHandOnly(program);
    program.controls.log.info("the list of buyers rated by hand was changed");
    form.showNote(saved ? gbk::buyerListSavedText : gbk::settingsNotSavedText);
    onBuyerListOpened(program, form);
}

void autoRatingSwitched(Program& program, SettingsForm& form) {
    showSwitchSaved(form, switchAutoRating(program, form.autoRatingOn()));
}

void confirmationSwitched(Program& program, SettingsForm& form) {
    showSwitchSaved(form, switchBadRatingConfirmation(program, form.confirmationOn()));
}

}  // namespace tesmira
