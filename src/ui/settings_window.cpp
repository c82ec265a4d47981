#include "ui/settings_window.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include "ui/buyer_list_window.h"
#include "ui/gbk_qt.h"
#include "ui/plain_text.h"
#include "ui/whole_numbers.h"
#include "ui/window_size.h"

namespace tesmira::ui {
namespace {

// A box's text as the program reads it: GBK, line breaks as CR LF; none
// when it holds a character GBK lacks, which could not go out as typed.
std::optional<std::string> boxText(const QString& text) {
    QString lines = text;
    lines.replace(QChar('\n'), QStringLiteral("\r\n"));
    return toGbkExactly(lines);
}

QString shownText(std::string_view text) {
    QString shown = fromGbk(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

}  // namespace

SettingsWindow::SettingsWindow(Shop& shop, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      shop_(shop),
      presetGroup_(this),
      orderLabel_(&presetGroup_),
      contentLabel_(&presetGroup_),
      presetOrderBox_(&presetGroup_),
      findPresetButton_(&presetGroup_),
      savePresetButton_(&presetGroup_),
      presetTextBox_(&presetGroup_),
      buyerListButton_(&presetGroup_),
      textsGroup_(this),
      goodLabel_(&textsGroup_),
      badLabel_(&textsGroup_),
      goodTextBox_(&textsGroup_),
      badTextBox_(&textsGroup_),
      daysLabel_(this),
      autoRateDaysBox_(this),
      daysNoteLabel_(this),
      saveSettingsButton_(this),
      autoRatingBox_(this),
      confirmationBox_(this),
      noteLabel_(this) {
    layOut();
    // A button pressed while another handler holds the turn (a tick waiting
    // for the marketplace) runs at its own turn, on the texts as they were
    // when it was pressed: the window takes no typing meanwhile, and shows it.
    const auto queue = [this](std::function<void()> handler) {
        const bool ranNow = shop_.controls.handlers.run(
            handlerOf([this, handler = std::move(handler)] {
                setEnabled(true);
                handler();
            }),
            [alive = QPointer<SettingsWindow>(this)] { return !alive.isNull(); });
        if (!ranNow)
            setEnabled(false);
    };
    const auto gated = [this, queue](void (*handler)(Shop&, SettingsForm&)) {
        return [this, queue, handler] { queue([this, handler] { handler(shop_, *this); }); };
    };
    connect(&saveSettingsButton_, &QPushButton::clicked, this, gated(submitSettings));
    connect(&findPresetButton_, &QPushButton::clicked, this, gated(findPreset));
    connect(&savePresetButton_, &QPushButton::clicked, this, gated(submitPreset));
    // A switch carries what the seller set it to, whatever runs before its turn.
    connect(&autoRatingBox_, &QCheckBox::toggled, this, [this, queue](bool on) {
        queue([this, on] { autoRatingSwitched(shop_, *this, on); });
    });
    connect(&confirmationBox_, &QCheckBox::toggled, this, [this, queue](bool on) {
        queue([this, on] { confirmationSwitched(shop_, *this, on); });
    });
    // Enter does what the seller is at: the order box finds its preset, the
    // threshold box saves. No button is the window's default, which would
    // take every Enter for itself.
    for (QPushButton* button : {&findPresetButton_, &savePresetButton_, &saveSettingsButton_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(&presetOrderBox_, &QLineEdit::returnPressed, this, gated(findPreset));
    // Modal to this window without a loop of its own.
    connect(&buyerListButton_, &QPushButton::clicked, this, [this] {
        if (buyerList_)
            return;
        auto* list = new BuyerListWindow(shop_, this);
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->setWindowModality(Qt::WindowModal);
        buyerList_ = list;
        list->open();
    });
    connect(&autoRateDaysBox_, &QLineEdit::returnPressed, this, gated(submitSettings));
    onSettingsWindowCreated(shop_, *this);
}

void SettingsWindow::layOut() {
    setWindowTitle(QStringLiteral("系统配置"));
    setModal(true);
    keepOuterSize(*this, QSize(389, 469));
    move(50, 50);

    presetGroup_.setGeometry(0, 8, 384, 176);
    presetGroup_.setTitle(QStringLiteral("有问题的买家差评预置"));
    orderLabel_.setGeometry(8, 24, 40, 24);
    orderLabel_.setText(QStringLiteral("订单号"));
    presetOrderBox_.setGeometry(48, 22, 120, 28);
    contentLabel_.setGeometry(176, 36, 40, 24);
    contentLabel_.setText(QStringLiteral("内  容"));
    findPresetButton_.setGeometry(224, 22, 64, 28);
    findPresetButton_.setText(QStringLiteral("查找"));
    savePresetButton_.setGeometry(296, 22, 64, 28);
    savePresetButton_.setText(QStringLiteral("提交信息"));
    // Shorter than its first layout, to make room for the list below it.
    presetTextBox_.setGeometry(16, 56, 352, 80);
    buyerListButton_.setGeometry(16, 141, 352, 26);
    buyerListButton_.setText(QStringLiteral("不自动评价的买家名单…"));
    buyerListButton_.setAutoDefault(false);

    textsGroup_.setGeometry(0, 183, 384, 184);
    goodLabel_.setGeometry(16, 10, 176, 24);
    goodLabel_.setAlignment(Qt::AlignCenter);
    goodLabel_.setText(QStringLiteral("通用好评（空行隔开多条）"));
    goodLabel_.setToolTip(QStringLiteral("最多 10 条，每条之间空一行；每次好评随机选用其中一条。"));
    badLabel_.setGeometry(252, 10, 56, 24);
    badLabel_.setText(QStringLiteral("通用差评"));
    // The boxes hold what the seller types or pastes; what a save cannot
    // take (too long, a character GBK lacks) it refuses with the reason.
    goodTextBox_.setGeometry(16, 36, 176, 132);
    badTextBox_.setGeometry(192, 36, 176, 132);

    daysLabel_.setGeometry(8, 376, 80, 24);
    daysLabel_.setText(QStringLiteral("自动评价时限"));
    autoRateDaysBox_.setGeometry(88, 376, 24, 24);
    // Whole days from 1 to 15, checked on submit: a key filter here dropped
    // the "." of 1.5 without a word, and 15 was saved.
    daysNoteLabel_.setGeometry(120, 376, 245, 24);
    saveSettingsButton_.setGeometry(151, 403, 80, 32);
    // Left of the button, under the threshold they belong with.
    autoRatingBox_.setGeometry(8, 402, 140, 17);
    autoRatingBox_.setText(QStringLiteral("启用自动评价"));
    confirmationBox_.setGeometry(8, 420, 140, 17);
    confirmationBox_.setText(QStringLiteral("差评前确认"));
    saveSettingsButton_.setText(QStringLiteral("提交配置"));
    // Beside the button whose answer it mostly gives; the whole text is its tip.
    noteLabel_.setGeometry(236, 407, 148, 24);
    noteLabel_.setTextFormat(Qt::PlainText);

    const QString box = QStringLiteral("border: 1px solid black; color: black; background: white;");
    for (QWidget* w : std::initializer_list<QWidget*>{
             &presetOrderBox_, &presetTextBox_, &goodTextBox_, &badTextBox_, &autoRateDaysBox_})
        w->setStyleSheet(box);
    fitDigits(presetOrderBox_, longestOrderDigits);
    // Two characters in 24 pixels: no padding and a small face.
    autoRateDaysBox_.setStyleSheet(box + QStringLiteral("padding: 0px; font-size: 11px;"));
    autoRateDaysBox_.setTextMargins(0, 0, 0, 0);
    autoRateDaysBox_.setAlignment(Qt::AlignCenter);
}

std::optional<std::string> SettingsWindow::goodText() const {
    return boxText(goodTextBox_.toPlainText());
}
void SettingsWindow::setGoodText(std::string_view text) {
    goodTextBox_.setPlainText(shownText(text));
}
std::optional<std::string> SettingsWindow::badText() const {
    return boxText(badTextBox_.toPlainText());
}
void SettingsWindow::setBadText(std::string_view text) {
    badTextBox_.setPlainText(shownText(text));
}
std::optional<std::string> SettingsWindow::daysText() const {
    return toGbkExactly(autoRateDaysBox_.text());
}
void SettingsWindow::setDaysText(std::string_view text) {
    autoRateDaysBox_.setText(fromGbk(text));
}
std::optional<std::string> SettingsWindow::presetOrder() const {
    return toGbkExactly(presetOrderBox_.text());
}
void SettingsWindow::setPresetOrder(std::string_view text) {
    presetOrderBox_.setText(fromGbk(text));
}
std::optional<std::string> SettingsWindow::presetText() const {
    return boxText(presetTextBox_.toPlainText());
}
void SettingsWindow::setPresetText(std::string_view text) {
    presetTextBox_.setPlainText(shownText(text));
}

void SettingsWindow::setDaysNote(std::string_view text) {
    daysNoteLabel_.setText(fromGbk(text));
}
// Set from the program, not flipped by the seller: no handler runs for it.
void SettingsWindow::setAutoRatingOn(bool on) {
    const QSignalBlocker quiet(autoRatingBox_);
    autoRatingBox_.setChecked(on);
}
void SettingsWindow::setConfirmationOn(bool on) {
    const QSignalBlocker quiet(confirmationBox_);
    confirmationBox_.setChecked(on);
}

void SettingsWindow::showNote(std::string_view text) {
    const QString shown = fromGbk(text);
    noteLabel_.setText(noteLabel_.fontMetrics().elidedText(shown, Qt::ElideRight, 148));
    noteLabel_.setToolTip(plainToolTip(shown));
}

void SettingsWindow::close() {
    // Queued: the created handler goes on to its end first.
    QTimer::singleShot(0, this, &QDialog::reject);
}

void SettingsWindow::done(int result) {
    // Closed while a pressed button waits: the button's turn comes first.
    shop_.controls.handlers.run(
        handlerOf([this, result] { QDialog::done(result); }),
        [alive = QPointer<SettingsWindow>(this)] { return !alive.isNull(); });
}

}  // namespace tesmira::ui
