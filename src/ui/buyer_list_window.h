#pragma once
// BuyerListWindow: the buyers whose orders the seller rates by hand only,
// one a line, opened from the settings window.

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/shop.h"
#include "shell/settings_window.h"

namespace tesmira::ui {

class BuyerListWindow final : public QDialog, public BuyerListForm {
    Q_OBJECT
public:
    BuyerListWindow(Shop& shop, QWidget* owner);

    std::optional<std::string> buyersText() const override;
    void setBuyersText(std::string_view text) override;
    void showNote(std::string_view text) override;

    // For the window's tests.
    QPlainTextEdit& buyersBox() { return buyersBox_; }
    QPushButton& saveButton() { return saveButton_; }
    QLabel& note() { return note_; }

private:
    Shop& shop_;
    QLabel explanation_;
    QPlainTextEdit buyersBox_;
    QPushButton saveButton_;
    QLabel note_;
};

}  // namespace tesmira::ui
