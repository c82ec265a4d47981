#include "ui/bad_rating_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "ui/gbk_qt.h"

namespace tesmira::ui {

BadRatingDialog::BadRatingDialog(const std::vector<BadRatingToConfirm>& ratings, QWidget* owner)
    : QDialog(owner),
      question_(this),
      warning_(this),
      ratingsView_(this),
      rateButton_(QStringLiteral("差评"), this),
      cancelButton_(QStringLiteral("取消"), this) {
    setWindowTitle(QStringLiteral("确认差评"));
    question_.setText(ratings.size() == 1
                          ? QStringLiteral("将给以下买家差评：")
                          : QStringLiteral("将给以下 %1 位买家差评：").arg(ratings.size()));
    // Buyers' names and the seller's texts are shown as they are, never as markup.
    for (QLabel* label : {&question_, &warning_})
        label->setTextFormat(Qt::PlainText);
    QString listed;
    for (const BadRatingToConfirm& rating : ratings) {
        listed +=
            QStringLiteral("买家：%1（订单 %2）\n差评内容：%3\n\n")
                .arg(fromGbk(rating.buyerName), fromGbk(rating.orderId),
                     fromGbk(rating.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    ratingsView_.setPlainText(listed.trimmed());
    ratingsView_.setReadOnly(true);
    ratingsView_.setMinimumSize(360, 120);
    warning_.setText(QStringLiteral("差评发出后无法撤销。"));
    warning_.setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));

    for (QPushButton* button : {&rateButton_, &cancelButton_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(&rateButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&rateButton_);
    buttons->addWidget(&cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&question_);
    layout->addWidget(&ratingsView_);
    layout->addWidget(&warning_);
    layout->addLayout(buttons);
    // The keyboard starts on the list, where Enter and Space press nothing.
    ratingsView_.setFocus();
}

void BadRatingDialog::keyPressEvent(QKeyEvent* event) {
    // Enter presses the button that has the focus, as Space does; with no
    // default button a dialog would take it for nothing. Elsewhere (the
    // list) it rates nobody.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        for (QPushButton* button : {&rateButton_, &cancelButton_}) {
            if (focusWidget() == button) {
                button->click();
                return;
            }
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tesmira::ui
