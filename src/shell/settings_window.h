#pragma once
// The settings window's handlers, over the window's text boxes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/shop.h"

namespace tesmira {

// The text boxes of the settings window, texts in GBK. A box holds what the
// seller typed or pasted, nothing dropped; what it holds is refused with the
// reason when a command cannot take it. A box's text is none when it holds a
// character GBK lacks: it could be neither posted nor saved as typed.
class SettingsForm {
public:
    virtual ~SettingsForm() = default;
    // Every good text of the account, a blank line between two.
    virtual std::optional<std::string> goodText() const = 0;
    virtual void setGoodText(std::string_view text) = 0;
    virtual std::optional<std::string> badText() const = 0;
    virtual void setBadText(std::string_view text) = 0;
    virtual std::optional<std::string> daysText() const = 0;
    virtual void setDaysText(std::string_view text) = 0;
    virtual std::optional<std::string> presetOrder() const = 0;
    virtual void setPresetOrder(std::string_view text) = 0;
    virtual std::optional<std::string> presetText() const = 0;
    virtual void setPresetText(std::string_view text) = 0;
    // The note beside the threshold: what it means, or why it was refused.
    virtual void setDaysNote(std::string_view text) = 0;
    // The account's two switches, shown as they stand; they take effect as
    // the seller flips them (autoRatingSwitched, confirmationSwitched).
    virtual void setAutoRatingOn(bool on) = 0;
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
    virtual std::optional<std::string> buyersText() const = 0;
    virtual void setBuyersText(std::string_view text) = 0;
    virtual void showNote(std::string_view text) = 0;
};

void onSettingsWindowCreated(Shop& shop, SettingsForm& form);
void submitSettings(Shop& shop, SettingsForm& form);
void findPreset(Shop& shop, SettingsForm& form);
void submitPreset(Shop& shop, SettingsForm& form);
// The switches as the seller set them when clicking, whatever ran between.
void autoRatingSwitched(Shop& shop, SettingsForm& form, bool on);
void confirmationSwitched(Shop& shop, SettingsForm& form, bool on);
void onBuyerListOpened(Shop& shop, BuyerListForm& form);
void submitBuyerList(Shop& shop, BuyerListForm& form);

// The threshold the box holds: whole days from 1 to 15, 5 for an empty box;
// none for anything else ("1.5" among them: the box of earlier versions dropped
// the point and saved 15). Below 1 nothing would be rated, and a fraction or
// more than the 15 days of the rating period would not mean what it says.
std::optional<std::int32_t> thresholdFromBox(std::string_view text);

}  // namespace tesmira
