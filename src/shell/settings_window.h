#pragma once
// The settings window's handlers, over the window's text boxes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/program.h"

namespace tesmira {

// The text boxes of the settings window, texts in GBK.
class SettingsForm {
public:
    virtual ~SettingsForm() = default;
    // Every good text of the account, a blank line between two.
    virtual std::string goodText() const = 0;
    virtual void setGoodText(std::string_view text) = 0;
    virtual std::string badText() const = 0;
    virtual void setBadText(std::string_view text) = 0;
    virtual std::string daysText() const = 0;
    virtual void setDaysText(std::string_view text) = 0;
    virtual std::string presetOrder() const = 0;
    virtual void setPresetOrder(std::string_view text) = 0;
    virtual std::string presetText() const = 0;
    virtual void setPresetText(std::string_view text) = 0;
    // The note beside the threshold: what it means, or why it was refused.
    virtual void setDaysNote(std::string_view text) = 0;
    // The account's two switches; they take effect as the seller flips them.
    virtual bool autoRatingOn() const = 0;
    virtual void setAutoRatingOn(bool on) = 0;
    virtual bool confirmationOn() const = 0;
    virtual void setConfirmationOn(bool on) = 0;
    // Asks the window to close once the current handler has returned.
    virtual void close() = 0;
    // Tells the seller what the last command did; empty clears it.
    virtual void showNote(std::string_view text) = 0;
};

// The list of buyers rated by hand only, one a line.
class BuyerListForm {
public:
    virtual ~BuyerListForm() = default;
    virtual std::string buyersText() const = 0;
    virtual void setBuyersText(std::string_view text) = 0;
    virtual void showNote(std::string_view text) = 0;
};

void onSettingsWindowCreated(Program& program, SettingsForm& form);
void submitSettings(Program& program, SettingsForm& form);
void findPreset(Program& program, SettingsForm& form);
void submitPreset(Program& program, SettingsForm& form);
void autoRatingSwitched(Program& program, SettingsForm& form);
void confirmationSwitched(Program& program, SettingsForm& form);
void onBuyerListOpened(Program& program, BuyerListForm& form);
void submitBuyerList(Program& program, BuyerListForm& form);

// The threshold the box holds: whole days from 1 to 15, 5 for an empty box;
// none for anything else. Below 1 nothing would be rated, and a fraction or
// more than the 15 days of the rating period would not mean what it says.
std::optional<std::int32_t> thresholdFromBox(std::string_view text);

}  // namespace tesmira
