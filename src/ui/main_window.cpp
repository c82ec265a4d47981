/*
 * Builds and runs the program's one frameless window and keeps its shop views, each paired by
 * index with a Shop pointer in program_.shops and a tab in the shop bar. Clicks on the buttons,
 * the tray menu and the tray icon mostly become handlers queued on the shop concerned rather than
 * run at once. Each view's settled handlers call present(), which repaints the bar, the tray and
 * an open history from the shops' state. Adding, showing and logging out a shop edit shops_,
 * program_.shops and the bar together so their indexes stay equal.
 */
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkInformation>
#include <QPainter>
#include <QShortcut>
#include <QSignalBlocker>
#include <QUrl>
#include <QWindow>

#include "log/diagnostics_archive.h"
#include "session/reachability.h"
#include "settings/autostart.h"
#include "shell/activity_line.h"
#include "shell/lifecycle.h"
#include "shell/rating_switches.h"
#include "shell/shop_bar.h"
#include "shell/window_chrome.h"
#include "ui/flat_button.h"
#include "ui/gbk_qt.h"
#include "ui/logo.h"
#include "ui/settings_window.h"

namespace tesmira::ui {
namespace {

const QColor windowBackground(128, 128, 255);
const QColor titleBandColour(96, 96, 224);

// The shop bar's mark of a shop's state: green while it rates, grey paused,
// blue while it reads, white before a login, and the colours of trouble for
// what the seller must see to.
QColor stateColour(ActivityKind kind) {
    // Kinds that share a case share a colour, such as both reading kinds in blue.
    switch (kind) {
        case ActivityKind::running:
            return QColor(0, 176, 80);
        case ActivityKind::paused:
            return QColor(160, 160, 160);
        case ActivityKind::firstRead:
        case ActivityKind::readingOrders:
            return QColor(0, 136, 255);
        case ActivityKind::notLoggedIn:
            return QColor(255, 255, 255);
        case ActivityKind::verificationAsked:
            return QColor(255, 160, 0);
        case ActivityKind::loginLapsed:
        case ActivityKind::noGoodText:
            return QColor(230, 30, 30);
        case ActivityKind::unreachable:
            return QColor(128, 0, 0);
        case ActivityKind::unreadablePage:
            return QColor(160, 0, 200);
    }
    // Reached only by a value outside the cases above; it falls back to the paused grey.
    return QColor(160, 160, 160);
}

// A 12 by 12 picture, the icon size the shop bar gets in layOut: a disc 9 pixels across, inset by
// 1.5 so its 1-pixel dark outline stays inside the picture when antialiased.
QIcon stateIcon(ActivityKind kind) {
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.setBrush(stateColour(kind));
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return QIcon(picture);
}

}  // namespace

// The title-band widgets are children of titleShape_, itself a child of this window. tray_ gets
// two callbacks, the first restoring the shown shop and the second handling a balloon's click; it
// is declared, and so built, before program_, which is given both the tray and this window.
MainWindow::MainWindow(MainWindowOptions options)
    : options_(std::move(options)),
      titleShape_(this),
      logoPicture_(&titleShape_),
      titleLabel_(&titleShape_),
      shopBar_(&titleShape_),
      addShopButton_(&titleShape_),
      logOutShopButton_(&titleShape_),
      settingsButton_(&titleShape_),
      minimizeButton_(&titleShape_),
      closeButton_(&titleShape_),
      tray_(
          [this] {
              // With no shop yet, shownShop() would throw, since it reads shops_ with at(); the
              // callback then does nothing.
              if (!shops_.empty())
                  shownShop().handle(
                      handlerOf([shop = &shownShop().shop()] { restoreFromTray(*shop); }));
          },
          // A balloon names the shop it is about: its click shows that shop.
          [this] {
              // The balloon's title is matched against each shop's label; with no match, such as a
              // shop logged out since, the shown shop stays as it was. A match is turned back into
              // its index in shops_, which is also its tab.
              if (ShopView* shop = shopLabelled(tray_.lastBalloonTitle)) {
                  showShop(static_cast<int>(
                      std::ranges::find_if(shops_,
                                           [shop](const auto& s) { return s.get() == shop; }) -
                      shops_.begin()));
              }
              if (!shops_.empty())
                  shownShop().handle(
                      handlerOf([shop = &shownShop().shop()] { restoreFromTray(*shop); }));
          }),
      program_(tray_, *this, options_.shop.settingsDirectory) {
    layOut();
    connectEvents();
}

MainWindow::~MainWindow() {
    // The shops go before the window's parts they reach.
    history_.reset();
    // Clearing here runs before any member destructor, so tray_, program_ and the title widgets
    // all still exist while each view is destroyed.
    shops_.clear();
}

// Fixed geometry throughout: a 925 by 640 borderless window at (50, 50), with the 64-pixel title
// band across its top holding every control placed below.
void MainWindow::layOut() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Tesmira"));
    setFixedSize(925, 640);
    move(50, 50);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, windowBackground);
    setPalette(palette);

    titleShape_.setGeometry(0, 0, 925, 64);
    titleShape_.setAutoFillBackground(true);
    QPalette band = titleShape_.palette();
    band.setColor(QPalette::Window, titleBandColour);
    titleShape_.setPalette(band);
    logoPicture_.setGeometry(8, 8, 48, 48);
    logoPicture_.setScaledContents(true);
    logoPicture_.setPixmap(logoPixmap());
    titleLabel_.setGeometry(64, 16, 288, 32);
    titleLabel_.setText(QStringLiteral("Tesmira"));
    // The account's name, the status texts: characters, never markup.
    titleLabel_.setTextFormat(Qt::PlainText);
    titleLabel_.setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 16px;"));

    // The shops side by side, under the buttons; with one shop there is
    // nothing to choose, and the band looks as it always did.
    shopBar_.setGeometry(360, 34, 560, 30);
    // No base line and no stretching: tabs keep their own widths, capped at 220 pixels by the
    // style sheet, elide long labels at the right and scroll once they overflow the bar's 560
    // pixels.
    shopBar_.setDrawBase(false);
    shopBar_.setExpanding(false);
    shopBar_.setUsesScrollButtons(true);
    shopBar_.setElideMode(Qt::ElideRight);
    shopBar_.setIconSize(QSize(12, 12));
    shopBar_.setStyleSheet(QStringLiteral(
        "QTabBar::tab { color: white; background: rgb(80, 80, 200); padding: 4px 10px;"
        " margin-right: 2px; border-top-left-radius: 4px; border-top-right-radius: 4px;"
        " max-width: 220px; }"
        "QTabBar::tab:selected { color: black; background: rgb(128, 128, 255); }"));
    // Hidden from the start; present() shows it only while there are two shops or more.
    shopBar_.hide();

    // The buttons sit in the band's top row, 28 pixels tall from y = 1, above the shop bar at y =
    // 34.
    addShopButton_.setGeometry(560, 1, 72, 28);
    addShopButton_.setText(QStringLiteral("添加店铺"));
    makeFlatButton(addShopButton_, QColor(128, 128, 255), QColor(0, 136, 255), false);
    logOutShopButton_.setGeometry(636, 1, 80, 28);
    logOutShopButton_.setText(QStringLiteral("退出此店铺"));
    makeFlatButton(logOutShopButton_, QColor(128, 128, 255), QColor(0, 136, 255), false);

    settingsButton_.setGeometry(720, 1, 48, 28);
    settingsButton_.setText(QStringLiteral("配置"));
    makeFlatButton(settingsButton_, QColor(128, 128, 255), QColor(0, 136, 255), false);
    // Off until showTitleBand() copies the shown shop's own setting.
    settingsButton_.setEnabled(false);
    minimizeButton_.setGeometry(784, 1, 48, 28);
    minimizeButton_.setText(QStringLiteral("－"));
    makeFlatButton(minimizeButton_, QColor(128, 128, 255), QColor(0, 136, 255), true);
    closeButton_.setGeometry(848, 1, 72, 28);
    closeButton_.setText(QStringLiteral("×"));
    makeFlatButton(closeButton_, QColor(128, 0, 0), QColor(255, 0, 0), true);

    tray_.setMenu(&trayMenu_);
}

// The band, the title and the logo share one event filter, so a press on any of them starts moving
// the window.
void MainWindow::connectEvents() {
    for (QWidget* band : {static_cast<QWidget*>(&titleShape_), static_cast<QWidget*>(&titleLabel_),
                          static_cast<QWidget*>(&logoPicture_)})
        band->installEventFilter(this);

    // The press and release looks follow the mouse button itself: a release
    // away from the button (a press taken back) gives the look back too.
    minimizeButton_.installEventFilter(this);
    closeButton_.installEventFilter(this);
    connect(&minimizeButton_, &QPushButton::clicked, this, [this] {
        shownShop().handle(handlerOf([shop = &shownShop().shop()] { minimizeToTray(*shop); }));
    });
    // Ending the program does not wait for any shop's turn: it closes the queues.
    connect(&closeButton_, &QPushButton::clicked, this, [this] { quitProgram(program_); });
    windowManagerClose_ =
        std::make_unique<WindowManagerClose>(*this, [this] { quitProgram(program_); });
    // The handler captures the view itself, so it opens the settings of the shop shown at the
    // click.
    connect(&settingsButton_, &QPushButton::clicked, this, [this] {
        ShopView& shop = shownShop();
        shop.handle(handlerOf([&shop] { shop.openSettings(); }));
    });
    // The bar reports -1 once its last tab is gone, and that index is ignored. This file's own tab
    // changes are made under a QSignalBlocker, so this reacts to the seller's clicks.
    connect(&shopBar_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            showShop(index);
    });
    connect(&addShopButton_, &QPushButton::clicked, this, [this] { addShop(); });
    connect(&logOutShopButton_, &QPushButton::clicked, this, [this] { askToLogOutShop(shown_); });

    trayMenu_.addAction(QStringLiteral("显示主窗口"), this, [this] {
        shownShop().handle(handlerOf([shop = &shownShop().shop()] { restoreFromTray(*shop); }));
    });
    trayMenu_.addAction(QStringLiteral("评价记录"), this, [this] { openHistory(); });
    // Named for what a click does as the menu shows, and doing that in every
    // shop: two clicks on 暂停 before either's turn pause, they never cancel out.
    pauseItem_ = trayMenu_.addAction(QString(), this, [this] {
        // The value aboutToShow stored as the menu opened: true switches rating on. Example: two
        // logged-in shops, one rating: the item reads 暂停自动评价 with false, and a click switches both
        // off.
        const bool on = pauseItem_->data().toBool();
        for (const auto& view : shops_) {
            ShopView* shop = view.get();
            // Each shop's login is checked in its own turn, so a shop logged in or out meanwhile
            // is judged as it stands then; an open settings window is brought to the new state.
            shop->handle(handlerOf([shop, on] {
                if (shop->shop().state.accountName.empty())
                    return;
                switchAutoRating(shop->shop(), on);
                if (auto* settings = qobject_cast<SettingsWindow*>(shop->settingsWindow()))
                    settings->setAutoRatingOn(shop->shop().state.autoRateEnabled);
            }));
        }
    });
    // Recomputed each time the menu opens, from every shop in program_.shops; rating counts only
    // in a logged-in shop.
    connect(&trayMenu_, &QMenu::aboutToShow, this, [this] {
        bool anyLoggedIn = false, anyRunning = false;
        for (const Shop* shop : program_.shops) {
            anyLoggedIn = anyLoggedIn || !shop->state.accountName.empty();
            anyRunning =
                anyRunning || (!shop->state.accountName.empty() && shop->state.autoRateEnabled);
        }
        pauseItem_->setText(anyRunning ? QStringLiteral("暂停自动评价")
                                       : QStringLiteral("恢复自动评价"));
        // Any rating shop makes the click a pause (false); none makes it a resume (true).
        pauseItem_->setData(!anyRunning);
        // There is nothing to pause before a login.
        pauseItem_->setEnabled(anyLoggedIn);
    });
    if (options_.offerAutostart) {
        autostartItem_ = trayMenu_.addAction(QStringLiteral("开机自动启动"));
        autostartItem_->setCheckable(true);
        autostartItem_->setChecked(autostartEnabled(userConfigDirectory()));
        connect(autostartItem_, &QAction::toggled, this, [this](bool on) {
            // When the write fails the tick is put back under a blocker, so toggled does not fire
            // again and attempt the opposite write.
            if (!setAutostart(userConfigDirectory(), on)) {
                const QSignalBlocker quiet(autostartItem_);
                autostartItem_->setChecked(!on);
            }
        });
    }
    trayMenu_.addAction(QStringLiteral("打开日志文件夹"), this, [this] { openLogFolder(); });
    trayMenu_.addAction(QStringLiteral("导出诊断信息"), this, [this] { exportDiagnostics(); });
    trayMenu_.addSeparator();
    trayMenu_.addAction(QStringLiteral("退出"), this, [this] { quitProgram(program_); });
    auto* history = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    connect(history, &QShortcut::activated, this, [this] { openHistory(); });

    // The system's word that the network is back, where a backend gives it:
    // whatever waits for the marketplace in any shop tries at once.
    if (QNetworkInformation::loadDefaultBackend()) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) {
                    // Only a change to Online acts; each shop gets networkBack queued in its own
                    // turn.
                    if (reachability != QNetworkInformation::Reachability::Online)
                        return;
                    for (const auto& view : shops_)
                        view->handle(handlerOf([shop = &view->shop()] { networkBack(*shop); }));
                });
    }
}

void MainWindow::start(bool hidden) {
    // Remembered shops come first, in their stored order; with none, one blank login pane is made.
    // Each addShop() shows its new shop, so showShop(0) afterwards makes the first one shown.
    for (const std::string& account : shopsOpenLastTime(program_))
        addShop(account);
    if (shops_.empty())
        addShop();
    showShop(0);
    if (hidden)
        startedHidden(program_);
    present();
}

ShopView& MainWindow::addShop(std::string awaitedAccount) {
    // ++shopsMade_ numbers views from 1 in the order made; it is only ever incremented, so a
    // number is not reused after a logout.
    auto view =
        std::make_unique<ShopView>(options_.shop, program_, *this, tray_, ++shopsMade_, this);
    ShopView& shop = *view;
    shop.shop().state.awaitedAccount = std::move(awaitedAccount);
    shop.hide();
    // What the seller reads follows the facts each handler leaves, from the
    // first second on.
    shop.handlers().whenSettled([this] { present(); });
    // Only the shown shop's band is copied to the window; the others keep theirs until shown.
    connect(&shop, &ShopView::titleBandChanged, this, [this, &shop] {
        if (!shops_.empty() && &shownShop() == &shop)
            showTitleBand();
    });
    connect(&shop, &ShopView::trayPictureChanged, this, [this] { showTrayPicture(); });
    // Appended to shops_, program_.shops and the bar together, keeping the three at the same
    // indexes.
    shops_.push_back(std::move(view));
    program_.shops.push_back(&shop.shop());
    {
        // Blocked so adding a tab fires no currentChanged before the view is started; the tab's
        // text comes later from present().
        const QSignalBlocker quiet(shopBar_);
        shopBar_.addTab(QString());
    }
    // Keeps the title band stacked above the new view.
    titleShape_.raise();
    shop.start();
    showShop(shopCount() - 1);
    return shop;
}

void MainWindow::showShop(int index) {
    // Out-of-range indexes are ignored. Exactly one view is visible afterwards, and the bar is
    // moved under a blocker so its currentChanged does not call back into here.
    if (index < 0 || index >= shopCount())
        return;
    shown_ = index;
    for (int i = 0; i < shopCount(); ++i)
        shops_[i]->setVisible(i == index);
    {
        const QSignalBlocker quiet(shopBar_);
        shopBar_.setCurrentIndex(index);
    }
    showTitleBand();
    present();
}

void MainWindow::askToLogOutShop(int index) {
    // Only asks: the log-out runs from the dialog's finished signal, after open() has returned.
    if (index < 0 || index >= shopCount())
        return;
    const QString name = fromGbk(shopLabel(shops_[index]->shop()));
    // Modal to the window without a loop of its own.
    auto* question = new QMessageBox(
        QMessageBox::Question, QStringLiteral("退出此店铺"),
        QStringLiteral("退出店铺“%1”？\n该店铺的登录将被清除，自动评价随之停止；其他店铺照常运行。")
            .arg(name),
        QMessageBox::NoButton, this);
    question->setTextFormat(Qt::PlainText);
    QPushButton* logOut =
        question->addButton(QStringLiteral("退出此店铺"), QMessageBox::AcceptRole);
    question->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    question->setDefaultButton(static_cast<QPushButton*>(nullptr));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    // The shop the seller was asked about, wherever the bar has moved it since.
    Shop* asked = &shops_[index]->shop();
    connect(question, &QMessageBox::finished, this, [this, question, logOut, asked] {
        // Any button but logOut does nothing. Otherwise the shop is found again by pointer: gone
        // from program_.shops, nothing happens; else its index at that moment is used.
        if (question->clickedButton() != logOut)
            return;
        const auto at = std::ranges::find(program_.shops, asked);
        if (at != program_.shops.end())
            logOutShopAt(static_cast<int>(at - program_.shops.begin()));
    });
    question->open();
}

// Ends the shop's session and its waits, then removes it from program_.shops, shops_ and the bar
// at the same index. Example: logging out index 2 of three shows index 1; logging out the only
// shop makes a new blank one.
void MainWindow::logOutShopAt(int index) {
    if (index < 0 || index >= shopCount())
        return;
    ShopView& view = *shops_[index];
    logOutShop(view.shop());
    view.finishWaits();
    program_.shops.erase(program_.shops.begin() + index);
    std::unique_ptr<ShopView> gone = std::move(shops_[index]);
    shops_.erase(shops_.begin() + index);
    {
        const QSignalBlocker quiet(shopBar_);
        shopBar_.removeTab(index);
    }
    // Its frames and windows go once the event loop is back, off every stack.
    gone.release()->deleteLater();
    if (shops_.empty()) {
        addShop();
        return;
    }
    showShop(std::min(index, shopCount() - 1));
}

void MainWindow::present() {
    // Does nothing once program_.ended is set. Otherwise refreshes the program-wide state and the
    // remembered shops, then each tab's text, icon and tip. Example: a shop labelled A with 3
    // orders due today reads "A  今日到期 3".
    if (program_.ended)
        return;
    tesmira::present(program_);
    rememberOpenShops(program_);
    for (int i = 0; i < shopCount(); ++i) {
        const ShopBarEntry entry = shopBarEntry(shops_[i]->shop());
        QString text = fromGbk(entry.label);
        if (entry.dueToday > 0)
            text += QStringLiteral("  今日到期 %1").arg(entry.dueToday);
        if (shopBar_.tabText(i) != text)
            shopBar_.setTabText(i, text);
        shopBar_.setTabIcon(i, stateIcon(entry.kind));
        shopBar_.setTabToolTip(i, fromGbk(activityLine(shops_[i]->shop().state)));
    }
    shopBar_.setVisible(shopCount() > 1);
    // The history is refreshed only while it is on screen.
    if (history_ && history_->isVisible())
        history_->showListedOrders();
}

void MainWindow::showTitleBand() {
    ShopView& shop = shownShop();
    // Empty texts from the shop fall back to Tesmira, for the label and the window title alike.
    titleLabel_.setText(shop.titleLabelText().isEmpty() ? QStringLiteral("Tesmira")
                                                        : shop.titleLabelText());
    setWindowTitle(shop.titleText().isEmpty() ? QStringLiteral("Tesmira") : shop.titleText());
    setWindowIcon(shop.icon());
    logoPicture_.setPixmap(shop.logo());
    settingsButton_.setEnabled(shop.settingsEnabled());
}

void MainWindow::showTrayPicture() {
    // One shop's picture for one shop; several share the program's.
    if (shopCount() == 1 && !shops_.front()->trayPicture().empty())
        tray_.setIcon(shops_.front()->trayPicture());
    else
        tray_.showStartIcon();
}

ShopView* MainWindow::shopLabelled(const QString& label) {
    // The first shop whose decoded label equals the text wins; two shops with one label resolve to
    // the earlier in the bar.
    for (const auto& view : shops_)
        if (fromGbk(shopLabel(view->shop())) == label)
            return view.get();
    return nullptr;
}

void MainWindow::exportDiagnostics() {
    // Modal to this window without a loop of its own, like the history's export.
    auto* dialog = new QFileDialog(this, QStringLiteral("导出诊断信息"), QString(),
                                   QStringLiteral("tar.gz (*.tar.gz)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->selectFile(QStringLiteral("tesmira-diagnostics.tar.gz"));
    // The outcome goes to a tray balloon for 5 seconds: success with the path, a refusal when the
    // target is one of the program's own files, or the failure text. A missing log is mentioned
    // only on success.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        const DiagnosticsArchive done = writeDiagnosticsArchive(
            file.toStdString(), {{"versions.txt", options_.versions}}, options_.logDirectory,
            {options_.shop.journal->file(), options_.shop.settingsDirectory});
        const bool written = done.failure.empty();
        QString said =
            written ? QStringLiteral("诊断信息已导出到 %1").arg(file)
            : done.refused
                ? QStringLiteral("无法导出诊断信息：%1 是本程序自己的文件，请另选").arg(file)
                : QStringLiteral("无法导出诊断信息：%1").arg(QString::fromStdString(done.failure));
        if (written && done.logMissing)
            said += QStringLiteral("（没有找到日志文件，只有版本信息）");
        tray_.icon().showMessage(QStringLiteral("Tesmira"), said,
                                 written ? QSystemTrayIcon::Information : QSystemTrayIcon::Warning,
                                 5000);
    });
    dialog->open();
}

void MainWindow::openLogFolder() {
    // The folder exists once the log wrote a line; a program that could not
    // write one shows the empty folder all the same.
    std::error_code ignored;
    // The error_code overload puts any failure into ignored instead of throwing; opening is tried
    // regardless.
    std::filesystem::create_directories(options_.logDirectory, ignored);
    const QString folder = QString::fromStdString(options_.logDirectory.string());
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        tray_.icon().showMessage(QStringLiteral("Tesmira"),
                                 QStringLiteral("无法打开文件管理器。日志文件夹：%1").arg(folder),
                                 QSystemTrayIcon::Warning, 5000);
}

void MainWindow::openHistory() {
    // Made on first use and kept; later calls only show and raise it. Its list callback collects
    // the logged-in shops each time it is called.
    if (!history_) {
        history_ =
            std::make_unique<HistoryWindow>(*options_.shop.journal, *options_.shop.clock, [this] {
                std::vector<ListedOrders> listed;
                for (const Shop* shop : program_.shops)
                    if (!shop->state.accountName.empty())
                        listed.push_back(listedOrdersOf(*shop, true));
                return listed;
            });
    }
    history_->show();
    history_->raise();
    history_->activateWindow();
}

void MainWindow::bringToFront() {
    // With shops, the shown one is restored through its queue; with none, the window is just
    // shown. Raising follows either way.
    if (!shops_.empty())
        shownShop().handle(handlerOf([shop = &shownShop().shop()] { restoreFromTray(*shop); }));
    else
        setWindowVisible(true);
    raise();
    activateWindow();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // For the two buttons only the look changes, and false lets the click go on. A left press
    // shows the pressed look; the left release restores it wherever the mouse is, since the
    // pressed button receives the release.
    if (watched == &minimizeButton_ || watched == &closeButton_) {
        const bool press = event->type() == QEvent::MouseButtonPress;
        if ((press || event->type() == QEvent::MouseButtonRelease) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (watched == &minimizeButton_)
                setButtonLook(minimizeButton_, press ? QStringLiteral("_") : QStringLiteral("－"),
                              press ? QColor(88, 48, 224) : QColor(128, 128, 255));
            else
                setButtonLook(closeButton_, press ? QStringLiteral("＋") : QStringLiteral("×"),
                              press ? QColor(128, 128, 128) : QColor(255, 0, 0));
        }
        return false;
    }
    // The title band moves the window: by the window system's own move loop
    // where it has one, else by following the mouse.
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            // dragOffset_ is set only when the system move is unavailable or refused; the press is
            // consumed either way.
            if (windowHandle() == nullptr || !windowHandle()->startSystemMove())
                dragOffset_ = press->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
    } else if (event->type() == QEvent::MouseMove && dragOffset_) {
        // Example: a press at (300, 120) on a window at (50, 50) keeps the offset (250, 70); the
        // mouse at (400, 200) moves the window to (150, 130).
        move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *dragOffset_);
        return true;
    } else if (event->type() == QEvent::MouseButtonRelease && dragOffset_) {
        dragOffset_.reset();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::setWindowVisible(bool visible) {
    if (visible && isMinimized()) {
        showNormal();  // back from the taskbar
        return;
    }
    setVisible(visible);
}

void MainWindow::minimizeWindow() {
    showMinimized();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Accepted, so the window closes, and the program quits as from the close button.
    event->accept();
    quitProgram(program_);
}

void MainWindow::endProgram() {
    // Every request object was abandoned: their transfers end within a second.
    for (const auto& view : shops_)
        view->finishWaits();
    // An empty endProcess leaves the process running.
    if (options_.endProcess)
        options_.endProcess();
}

}  // namespace tesmira::ui
