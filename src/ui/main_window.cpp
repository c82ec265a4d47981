#include "ui/main_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QNetworkInformation>
#include <QPixmap>
#include <QShortcut>
#include <QSignalBlocker>
#include <QWindow>

#include "log/diagnostics_archive.h"
#include "orders/rating_schedule.h"
#include "orders/resync.h"
#include "rating/rating_commands.h"
#include "session/reachability.h"
#include "settings/autostart.h"
#include "shell/activity_line.h"
#include "shell/lifecycle.h"
#include "shell/login_watcher.h"
#include "shell/rating_switches.h"
#include "ui/bad_rating_dialog.h"
#include "ui/flat_button.h"
#include "ui/gbk_qt.h"
#include "ui/popup_browser_window.h"
#include "ui/settings_window.h"
#include "ui/whole_numbers.h"

namespace tesmira::ui {
namespace {

const QColor windowBackground(128, 128, 255);
const QColor listBackground(206, 232, 255);
const QColor titleBandColour(96, 96, 224);

// The watcher's handling of a document, after which the pane's page may be
// given back.
Task<void> documentHandled(Shop& shop, std::string address, std::string html,
                           std::function<void()> handled) {
    co_await documentLoaded(shop, std::move(address), std::move(html));
    handled();
}

}  // namespace

MainWindow::MainWindow(MainWindowOptions options)
    : options_(std::move(options)),
      scheduler_(options_.pauseScale),
      handlers_(scheduler_),
      waits_(handlers_),
      titleShape_(this),
      logoPicture_(&titleShape_),
      titleLabel_(&titleShape_),
      titleCanvas_(&titleShape_),
      settingsButton_(&titleShape_),
      minimizeButton_(&titleShape_),
      closeButton_(&titleShape_),
      overlayLabel1_(this),
      overlayLabel2_(this),
      pendingView_(this),
      ratedView_(this),
      loginPage_(new BrowserPage(options_.profile, options_.certificatePolicy, this)),
      loginView_(this),
      pageRelease_(*loginPage_,
                   [this] { return isVisible() || shop_ == nullptr || paneNeeded(*shop_); }),
      foreignStrip_(this),
      statusBar_(this),
      statusFixedPart_(&statusBar_),
      statusPart_(&statusBar_),
      orderMenu_(QStringLiteral("系统"), this),
      pendingList_(pendingView_, {{QStringLiteral("订单编号"), 110, Qt::AlignLeft},
                                  {QStringLiteral("买家名称"), 150, Qt::AlignLeft},
                                  {QStringLiteral("确认收货时间"), 130, Qt::AlignLeft},
                                  {QStringLiteral("到期天数"), 60, Qt::AlignCenter}}),
      ratedList_(ratedView_, {{QStringLiteral("订单编号"), 120, Qt::AlignLeft},
                              {QStringLiteral("买家名称"), 150, Qt::AlignLeft},
                              {QStringLiteral("评价状态"), 90, Qt::AlignLeft}}),
      status_(statusFixedPart_, statusPart_),
      autoRateTimer_(handlers_, [this] { return autoRateTick(*shop_); }),
      refreshTimer_(handlers_, handlerOf([this] { refreshTick(*shop_); })),
      resyncTimer_(handlers_, [this] { return resyncTick(*shop_); }),
      paneRetryTimer_(handlers_, handlerOf([this] { paneRetryTick(*shop_); })),
      loginBrowser_(loginView_, {&titleShape_, &statusBar_, &foreignStrip_}, &foreignStrip_),
      tray_([this] {
          if (shop_)
              handle(handlerOf([this] { restoreFromTray(*shop_); }));
      }) {
    loginView_.setPage(loginPage_);
    loginBrowser_.releasePageWith(pageRelease_);
    layOut();
}

MainWindow::~MainWindow() {
    // The pane's page goes before the view that shows it.
    loginView_.setPage(nullptr);
    delete loginPage_;
}

Controls MainWindow::controls(const Clock& clock, RatingJournal& journal, EventLog& log) {
    return Controls{
        pendingList_,    ratedList_,    status_,   autoRateTimer_, refreshTimer_, resyncTimer_,
        paneRetryTimer_, loginBrowser_, *this,     *this,          clipboard_,    tray_,
        handlers_,       *this,         pictures_, clock,          journal,       log};
}

void MainWindow::layOut() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Tesmira"));
    setFixedSize(925, 640);
    move(50, 50);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, windowBackground);
    setPalette(palette);

    // The pane lies lowest, under the lists, and reaches past the window's
    // top and left edges so that only the part of a page that matters shows.
    // It ends where the window does below: a page is laid out no taller than
    // what shows, which spares the renderer's memory. Its width stays: the
    // marketplace's pages centre their content in it.
    loginView_.setGeometry(-256, -52, 1200, 52 + 640);
    loginView_.lower();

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
    titleCanvas_.setGeometry(672, 0, 32, 32);
    titleCanvas_.hide();

    settingsButton_.setGeometry(720, 1, 48, 28);
    settingsButton_.setText(QStringLiteral("配置"));
    makeFlatButton(settingsButton_, QColor(128, 128, 255), QColor(0, 136, 255), false);
    settingsButton_.setEnabled(false);
    minimizeButton_.setGeometry(784, 1, 48, 28);
    minimizeButton_.setText(QStringLiteral("－"));
    makeFlatButton(minimizeButton_, QColor(128, 128, 255), QColor(0, 136, 255), true);
    closeButton_.setGeometry(848, 1, 72, 28);
    closeButton_.setText(QStringLiteral("×"));
    makeFlatButton(closeButton_, QColor(128, 0, 0), QColor(255, 0, 0), true);

    for (QLabel* caption : {&overlayLabel1_, &overlayLabel2_}) {
        caption->setAttribute(Qt::WA_TranslucentBackground);
        caption->setStyleSheet(QStringLiteral("font-weight: bold; background: transparent;"));
        caption->hide();
    }
    overlayLabel1_.setGeometry(16, 64, 100, 40);
    overlayLabel1_.setText(QStringLiteral("双方未评价订单"));
    overlayLabel2_.setGeometry(517, 64, 100, 40);
    overlayLabel2_.setText(QStringLiteral("买家已评价订单"));

    pendingView_.setGeometry(16, 97, 486, 508);
    ratedView_.setGeometry(516, 97, 392, 508);
    for (QTreeWidget* list : {&pendingView_, &ratedView_}) {
        QPalette colours = list->palette();
        colours.setColor(QPalette::Base, listBackground);
        list->setPalette(colours);
        QFont font = list->font();
        font.setPixelSize(11);
        list->setFont(font);
        list->hide();
    }
    fitOrderNumbers(pendingView_, PendingColumn::buyerName);
    fitOrderNumbers(ratedView_, RatedColumn::buyerName);

    // A status bar keeps to the bottom of its window: 20 pixels high at the
    // foot of the 640.
    statusBar_.setGeometry(0, 640 - 20, 925, 20);
    statusBar_.setAutoFillBackground(true);
    statusFixedPart_.setGeometry(0, 0, 60, 20);
    statusPart_.setGeometry(60, 0, 865, 20);
    for (QLabel* part : {&statusFixedPart_, &statusPart_}) {
        part->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        part->setContentsMargins(2, 0, 2, 0);
        part->setTextFormat(Qt::PlainText);
    }
    statusFixedPart_.setText(QStringLiteral("当前状态"));

    // Just below the title band, over the pane, where the seller looks.
    foreignStrip_.setGeometry(0, 64, 925, 28);
    foreignStrip_.setTextFormat(Qt::PlainText);
    foreignStrip_.setAlignment(Qt::AlignCenter);
    foreignStrip_.setAutoFillBackground(true);
    foreignStrip_.setStyleSheet(
        QStringLiteral("background: #fff3cd; color: #8a4b00; font-weight: bold;"));
    foreignStrip_.hide();

    copyOrderItem_ = orderMenu_.addAction(QStringLiteral("复制订单号"));
    orderMenu_.addSeparator();
    rateSelectedItem_ = orderMenu_.addAction(QStringLiteral("评价选中订单"));
    handRatedSeparator_ = orderMenu_.addSeparator();
    handRatedItem_ = orderMenu_.addAction(QStringLiteral("加入不自动评价名单"));

    tray_.setMenu(&trayMenu_);
}

void MainWindow::attach(Shop& shop) {
    shop_ = &shop;
    // What the seller reads follows the facts each handler leaves, from the
    // first second on.
    handlers_.whenSettled([this] { present(*shop_); });
    present(shop);
    connectEvents();
    // The pane reports its start address like any other navigation; that one
    // must not hide it before the seller has logged in.
    const QUrl start(QString::fromStdString("https://" + shop.hosts.homeHost + "/my_taobao.htm"));
    loginPage_->onAboutToNavigate = [this, start](const QUrl& url) {
        if (!startNavigationSeen_) {
            startNavigationSeen_ = true;
            if (url == start)
                return true;
        }
        // The navigation goes on at once; the handler takes its turn.
        handle(handlerOf([this, address = toGbk(url.toString(QUrl::FullyEncoded))] {
            aboutToNavigate(*shop_, address);
        }));
        return true;
    };
    loginBrowser_.watchDocuments(
        [this](const std::string& address, const std::string& html, std::function<void()> handled) {
            handle([this, address, html, handled] {
                return documentHandled(*shop_, address, html, handled);
            });
        });
    loginBrowser_.watchFailures([this](const std::string& address, ConnectionFailure failure) {
        handle(handlerOf([this, address, failure] { paneLoadFailed(*shop_, address, failure); }));
    });
    // The system's word that the network is back, where a backend gives it:
    // whatever waits for the marketplace tries at once.
    if (QNetworkInformation::loadDefaultBackend()) {
        connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) {
                    if (reachability == QNetworkInformation::Reachability::Online)
                        handle(handlerOf([this] { networkBack(*shop_); }));
                });
    }
    loginView_.setUrl(start);
}

void MainWindow::handle(HandlerQueue::Handler handler) {
    handlers_.run(std::move(handler),
                  [alive = QPointer<MainWindow>(this)] { return !alive.isNull(); });
}

void MainWindow::connectEvents() {
    Shop& shop = *shop_;
    for (QWidget* band : {static_cast<QWidget*>(&titleShape_), static_cast<QWidget*>(&titleLabel_),
                          static_cast<QWidget*>(&logoPicture_)})
        band->installEventFilter(this);

    // The press and release looks follow the mouse button itself: a release
    // away from the button (a press taken back) gives the look back too.
    minimizeButton_.installEventFilter(this);
    closeButton_.installEventFilter(this);
    connect(&minimizeButton_, &QPushButton::clicked, this,
            [this, &shop] { handle(handlerOf([&shop] { minimizeToTray(shop); })); });
    // Ending the program does not wait for its turn: it closes the queue.
    connect(&closeButton_, &QPushButton::clicked, this, [&shop] { quitProgram(shop); });
    windowManagerClose_ =
        std::make_unique<WindowManagerClose>(*this, [&shop] { quitProgram(shop); });
    connect(&settingsButton_, &QPushButton::clicked, this,
            [this] { handle(handlerOf([this] { openSettings(); })); });

    // A command acts on what the seller pointed at when they acted: the row
    // double-clicked, the rows selected when the menu opened.
    // The rows the seller right-clicked over are taken now, not at the
    // menu's turn: a tick holding the turn may rate them meanwhile.
    connect(&pendingView_, &QTreeWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (auto target = orderMenuTarget(pendingList_, ListRole::pending))
            handle(
                handlerOf([this, at, target = std::move(*target)] { openOrderMenu(target, at); }));
    });
    connect(&ratedView_, &QTreeWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (auto target = orderMenuTarget(ratedList_, ListRole::rated))
            handle(
                handlerOf([this, at, target = std::move(*target)] { openOrderMenu(target, at); }));
    });
    connect(&pendingView_, &QTreeWidget::itemDoubleClicked, this,
            [this, &shop](QTreeWidgetItem* item) {
                handle([&shop, orderId = toGbk(item->text(PendingColumn::orderId))] {
                    return pendingDoubleClick(shop, orderId);
                });
            });
    connect(&ratedView_, &QTreeWidget::itemDoubleClicked, this,
            [this, &shop](QTreeWidgetItem* item) {
                handle([&shop, orderId = toGbk(item->text(RatedColumn::orderId))] {
                    return ratedDoubleClick(shop, orderId);
                });
            });
    connect(copyOrderItem_, &QAction::triggered, this, [this, &shop] {
        if (menuTarget_)
            handle(handlerOf([&shop, target = *menuTarget_] { copyOrderNumber(shop, target); }));
    });
    // The item does what it said when the seller chose it.
    connect(handRatedItem_, &QAction::triggered, this, [this, &shop] {
        if (menuTarget_)
            handle(handlerOf([&shop, target = *menuTarget_, add = handRatedItem_->data().toBool()] {
                switchRatedByHandOnly(shop, target, add);
            }));
    });
    connect(rateSelectedItem_, &QAction::triggered, this, [this, &shop] {
        if (menuTarget_)
            handle([&shop, target = *menuTarget_] { return rateSelectedOrders(shop, target); });
    });

    trayMenu_.addAction(QStringLiteral("显示主窗口"), this,
                        [this, &shop] { handle(handlerOf([&shop] { restoreFromTray(shop); })); });
    trayMenu_.addAction(QStringLiteral("评价记录"), this, [this] { openHistory(); });
    // Named for what a click does as the menu shows, and doing that: two
    // clicks on 暂停 before either's turn pause, they never cancel out.
    pauseItem_ = trayMenu_.addAction(QString(), this, [this, &shop] {
        handle(handlerOf([this, &shop, on = pauseItem_->data().toBool()] {
            switchAutoRating(shop, on);
            if (auto* settings = qobject_cast<SettingsWindow*>(settings_.data()))
                settings->setAutoRatingOn(shop.state.autoRateEnabled);
        }));
    });
    connect(&trayMenu_, &QMenu::aboutToShow, this, [this, &shop] {
        const bool running = shop.state.autoRateEnabled;
        pauseItem_->setText(running ? QStringLiteral("暂停自动评价")
                                    : QStringLiteral("恢复自动评价"));
        pauseItem_->setData(!running);
        // There is nothing to pause before a login.
        pauseItem_->setEnabled(!shop.state.accountName.empty());
    });
    if (options_.offerAutostart) {
        autostartItem_ = trayMenu_.addAction(QStringLiteral("开机自动启动"));
        autostartItem_->setCheckable(true);
        autostartItem_->setChecked(autostartEnabled(userConfigDirectory()));
        connect(autostartItem_, &QAction::toggled, this, [this](bool on) {
            if (!setAutostart(userConfigDirectory(), on)) {
                const QSignalBlocker quiet(autostartItem_);
                autostartItem_->setChecked(!on);
            }
        });
    }
    trayMenu_.addAction(QStringLiteral("导出诊断信息"), this, [this] { exportDiagnostics(); });
    trayMenu_.addSeparator();
    trayMenu_.addAction(QStringLiteral("退出"), this, [&shop] { quitProgram(shop); });
    auto* history = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    connect(history, &QShortcut::activated, this, [this] { openHistory(); });
}

void MainWindow::openOrderMenu(const OrderMenuTarget& target, QPoint at) {
    const ListRole list = target.list;
    QTreeWidget& view = list == ListRole::pending ? pendingView_ : ratedView_;
    showOrderMenu(*shop_, target);
    menuTarget_ = target;
    rateSelectedItem_->setText(list == ListRole::pending ? QStringLiteral("好评选中订单")
                                                         : QStringLiteral("差评选中订单"));
    // An order number is copied from one row; over several the item would
    // do nothing, and so would the buyer list's over the rated list, which
    // automatic rating leaves alone.
    copyOrderItem_->setVisible(target.orderIds.size() == 1);
    const bool listed = allRatedByHandOnly(*shop_, target);
    handRatedItem_->setText(listed ? QStringLiteral("移出不自动评价名单")
                                   : QStringLiteral("加入不自动评价名单"));
    handRatedItem_->setData(!listed);
    handRatedItem_->setVisible(list == ListRole::pending);
    handRatedSeparator_->setVisible(list == ListRole::pending);
    orderMenu_.popup(view.viewport()->mapToGlobal(at) + QPoint(3, 3));
}

void MainWindow::openSettings() {
    if (settings_ && settings_->isVisible()) {
        settings_->raise();
        settings_->activateWindow();
        return;
    }
    // Modal to this window without a loop of its own: the handler that was
    // waiting when it opened goes on, and so do the timers.
    auto* settings = new SettingsWindow(*shop_, this);
    settings->setAttribute(Qt::WA_DeleteOnClose);
    settings->setWindowModality(Qt::WindowModal);
    settings_ = settings;
    settings->open();
}

void MainWindow::exportDiagnostics() {
    // Modal to this window without a loop of its own, like the history's export.
    auto* dialog = new QFileDialog(this, QStringLiteral("导出诊断信息"), QString(),
                                   QStringLiteral("tar.gz (*.tar.gz)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->selectFile(QStringLiteral("tesmira-diagnostics.tar.gz"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        const DiagnosticsArchive done = writeDiagnosticsArchive(
            file.toStdString(), {{"versions.txt", options_.versions}}, options_.logDirectory,
            {shop_->controls.journal.file(), shop_->settingsDirectory});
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

void MainWindow::openHistory() {
    if (!history_)
        history_ = std::make_unique<HistoryWindow>(shop_->controls.journal, shop_->controls.clock);
    history_->show();
    history_->raise();
    history_->activateWindow();
}

void MainWindow::bringToFront() {
    if (shop_ != nullptr)
        handle(handlerOf([this] { restoreFromTray(*shop_); }));
    else
        setWindowVisible(true);
    raise();
    activateWindow();
}

void MainWindow::openPopupWindow(std::function<void()> closed) {
    auto* popup =
        new PopupBrowserWindow(*shop_, options_.profile, options_.certificatePolicy, this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowModality(Qt::WindowModal);
    connect(popup, &QDialog::finished, this, [closed = std::move(closed)] { closed(); });
    popup->open();
}

void MainWindow::ask(const std::vector<BadRatingToConfirm>& ratings,
                     std::function<void(bool)> answered) {
    // Modal to this window without a loop of its own, like the popup.
    auto* dialog = new BadRatingDialog(ratings, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [answered = std::move(answered)](int result) {
        answered(result == QDialog::Accepted);
    });
    badRatingDialog_ = dialog;
    dialog->open();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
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
            if (windowHandle() == nullptr || !windowHandle()->startSystemMove())
                dragOffset_ = press->globalPosition().toPoint() - frameGeometry().topLeft();
            return true;
        }
    } else if (event->type() == QEvent::MouseMove && dragOffset_) {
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

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    pageRelease_.bringBack();
}

void MainWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pageRelease_.reconsider();
}

void MainWindow::minimizeWindow() {
    showMinimized();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (shop_ != nullptr)
        quitProgram(*shop_);
}

void MainWindow::setTitle(std::string_view title) {
    setWindowTitle(fromGbk(title));
}

void MainWindow::setIcon(std::string_view iconBytes) {
    QPixmap pixmap;
    if (pixmap.loadFromData(reinterpret_cast<const uchar*>(iconBytes.data()),
                            static_cast<uint>(iconBytes.size()), "ICO"))
        setWindowIcon(QIcon(pixmap));
}

void MainWindow::setTitleLabel(std::string_view text) {
    titleLabel_.setText(fromGbk(text));
}

void MainWindow::setLogoPicture(std::string_view imageBytes) {
    QPixmap pixmap;
    if (pixmap.loadFromData(reinterpret_cast<const uchar*>(imageBytes.data()),
                            static_cast<uint>(imageBytes.size())))
        logoPicture_.setPixmap(pixmap);
}

void MainWindow::setSettingsEnabled(bool enabled) {
    settingsButton_.setEnabled(enabled);
    if (!enabled && settings_)
        settings_->close();
}

void MainWindow::setCaptionsVisible(bool visible) {
    overlayLabel1_.setVisible(visible);
    overlayLabel2_.setVisible(visible);
}

void MainWindow::endProgram() {
    // The request object was abandoned: its transfer ends within a second.
    waits_.finish();
    if (options_.endProcess)
        options_.endProcess();
}

}  // namespace tesmira::ui
