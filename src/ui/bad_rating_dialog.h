#pragma once
// BadRatingDialog: asks the seller before bad ratings go out. It names each
// buyer with the text that would be posted and says that the marketplace
// takes none back. No button is the default, so an Enter or a Space meant
// for the list behind it rates nobody; Escape and the close box cancel.

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

#include "core/controls.h"

namespace tesmira::ui {

class BadRatingDialog final : public QDialog {
    Q_OBJECT
public:
    BadRatingDialog(const std::vector<BadRatingToConfirm>& ratings, QWidget* owner);

    // For the window's tests.
    QPlainTextEdit& ratingsView() { return ratingsView_; }
    QPushButton& rateButton() { return rateButton_; }
    QPushButton& cancelButton() { return cancelButton_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel question_, warning_;
    QPlainTextEdit ratingsView_;
    QPushButton rateButton_, cancelButton_;
};

}  // namespace tesmira::ui
