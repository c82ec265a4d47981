/*
 * A dialog for editing, one name a line, the buyers the seller rates by hand. The constructor
 * builds the widgets and then hands the filled-in form to onBuyerListOpened. Save queues
 * submitBuyerList on the shop's handlers, which read and write the box through buyersText and
 * setBuyersText in GBK.
 */
#include "ui/buyer_list_window.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "ui/gbk_qt.h"

namespace tesmira::ui {

BuyerListWindow::BuyerListWindow(Shop& shop, QWidget* owner)
    : QDialog(owner),
      shop_(shop),
      explanation_(this),
      buyersBox_(this),
      saveButton_(QStringLiteral("保存"), this),
      note_(this) {
    setWindowTitle(QStringLiteral("不自动评价的买家"));
    explanation_.setText(
        QStringLiteral("每行一个买家。这些买家的订单不自动评价，\n在列表中标出，由您手动评价。"));
    for (QLabel* label : {&explanation_, &note_})
        label->setTextFormat(Qt::PlainText);
    buyersBox_.setMinimumSize(260, 220);
    buyersBox_.setStyleSheet(
        QStringLiteral("border: 1px solid black; color: black; background: white;"));
    saveButton_.setAutoDefault(false);
    // Saved at its turn, like the settings window's buttons, on the box as it
    // stands then: the window takes no typing meanwhile.
    connect(&saveButton_, &QPushButton::clicked, this, [this] {
        // The second function tells whether the window still exists. When the handler cannot run
        // at once, the window stays disabled until it does run and re-enables it first, so the box
        // cannot change between the click and the save.
        const bool ranNow = shop_.controls.handlers.run(
            handlerOf([this] {
                setEnabled(true);
                submitBuyerList(shop_, *this);
            }),
            [alive = QPointer<BuyerListWindow>(this)] { return !alive.isNull(); });
        if (!ranNow)
            setEnabled(false);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(&note_, 1);
    buttons->addWidget(&saveButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&explanation_);
    layout->addWidget(&buyersBox_);
    layout->addLayout(buttons);
    onBuyerListOpened(shop_, *this);
}

std::optional<std::string> BuyerListWindow::buyersText() const {
    // Whatever toGbkExactly gives for the box's text, including no text at all, is passed on as it
    // is.
    return toGbkExactly(buyersBox_.toPlainText());
}

void BuyerListWindow::setBuyersText(std::string_view text) {
    QString shown = fromGbk(text);
    // Stored CRLF line ends are shown as bare LF, so no stray carriage returns stay in the box.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    buyersBox_.setPlainText(shown);
}

void BuyerListWindow::showNote(std::string_view text) {
    note_.setText(fromGbk(text));
}

}  // namespace tesmira::ui
