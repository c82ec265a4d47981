#pragma once
// SettingsWindow: the seller edits the account's general texts, the
// automatic-rating threshold and the bad-rating presets of single orders.

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "core/shop.h"
#include "shell/settings_window.h"

namespace tesmira::ui {

class SettingsWindow final : public QDialog, public SettingsForm {
    Q_OBJECT
public:
    SettingsWindow(Shop& shop, QWidget* owner);

    std::optional<std::string> goodText() const override;
    void setGoodText(std::string_view text) override;
    std::optional<std::string> badText() const override;
    void setBadText(std::string_view text) override;
    std::optional<std::string> daysText() const override;
    void setDaysText(std::string_view text) override;
    std::optional<std::string> presetOrder() const override;
    void setPresetOrder(std::string_view text) override;
    std::optional<std::string> presetText() const override;
    void setPresetText(std::string_view text) override;
    void setDaysNote(std::string_view text) override;
    void setAutoRatingOn(bool on) override;
    void setConfirmationOn(bool on) override;
    void close() override;
    void showNote(std::string_view text) override;
    void done(int result) override;

    // The boxes and buttons by role, for the window's tests.
    QLineEdit& presetOrderBox() { return presetOrderBox_; }
    QPlainTextEdit& presetTextBox() { return presetTextBox_; }
    QPlainTextEdit& goodTextBox() { return goodTextBox_; }
    QPlainTextEdit& badTextBox() { return badTextBox_; }
    QLineEdit& autoRateDaysBox() { return autoRateDaysBox_; }
    QPushButton& findPresetButton() { return findPresetButton_; }
    QPushButton& savePresetButton() { return savePresetButton_; }
    QPushButton& saveSettingsButton() { return saveSettingsButton_; }
    QCheckBox& autoRatingBox() { return autoRatingBox_; }
    QPushButton& buyerListButton() { return buyerListButton_; }
    // The list of buyers rated by hand while it is open.
    QDialog* buyerListWindow() const { return buyerList_; }
    QCheckBox& confirmationBox() { return confirmationBox_; }
    QLabel& daysNote() { return daysNoteLabel_; }
    QLabel& note() { return noteLabel_; }

private:
    Shop& shop_;
    QGroupBox presetGroup_;
    QLabel orderLabel_, contentLabel_;
    QLineEdit presetOrderBox_;
    QPushButton findPresetButton_, savePresetButton_;
    QPlainTextEdit presetTextBox_;
    QPushButton buyerListButton_;  // opens the buyers rated by hand only
    QPointer<QDialog> buyerList_;
    QGroupBox textsGroup_;
    QLabel goodLabel_, badLabel_;
    QPlainTextEdit goodTextBox_, badTextBox_;
    QLabel daysLabel_;
    QLineEdit autoRateDaysBox_;
    QLabel daysNoteLabel_;
    QPushButton saveSettingsButton_;
    QCheckBox autoRatingBox_, confirmationBox_;  // take effect as they are flipped
    QLabel noteLabel_;                           // what the last command did

    void layOut();
};

}  // namespace tesmira::ui
