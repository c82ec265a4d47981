#include "shell/settings_window.h"

#include "settings/settings_store.h"
#include "text/gbk_texts.h"

namespace tesmira {

void onSettingsWindowCreated(Program& program, SettingsForm& form) {
    if (program.state.accountName.empty()) {
        form.close();
    }
    form.setGoodText(program.state.goodRateText);
    form.setBadText(program.state.badRateText);
    form.setDaysText(std::to_string(program.state.autoRateDays));
}

void submitSettings(Program& program, SettingsForm& form) {
    std::string unsaved;
    if (!saveAutoRateDays(program.settingsDirectory, program.state, form.daysText()))
        unsaved += " the threshold";
    if (const std::string good = form.goodText(); !good.empty()) {
        if (!saveRateText(program.settingsDirectory, program.state, RateKind::good, good))
            unsaved += " the good text";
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

}  // namespace tesmira
