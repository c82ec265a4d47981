#include "ui/shop_view.h"

#include <QHeaderView>
#include <QPixmap>
#include <QWebEngineCookieStore>
#include <QWebEngineSettings>

#include "orders/rating_schedule.h"
#include "orders/resync.h"
#include "rating/rating_commands.h"
#include "session/reachability.h"
#include "shell/lifecycle.h"
#include "shell/login_watcher.h"
#include "shell/rating_switches.h"
#include "shell/window_chrome.h"
#include "ui/bad_rating_dialog.h"
#include "ui/gbk_qt.h"
#include "ui/logo.h"
#include "ui/popup_browser_window.h"
#include "ui/settings_window.h"
#include "ui/tray_icon_control.h"
#include "ui/whole_numbers.h"

namespace tesmira::ui {
namespace {

const QColor windowBackground(128, 128, 255);
const QColor listBackground(206, 232, 255);

// The watcher's handling of a document, after which the pane's page may be
// given back.
Task<void> documentHandled(Shop& shop, std::string address, std::string html,
                           std::function<void()> handled) {
    co_await documentLoaded(shop, std::move(address), std::move(html));
    handled();
}

// A browser profile of the shop's own: off the record, its cookies live in
// memory only and never outlive the program, nor reach another shop's pages.
std::unique_ptr<QWebEngineProfile> sessionProfile() {
    auto profile = std::make_unique<QWebEngineProfile>();
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // A page that cannot load is replaced by the program's own, in Chinese;
    // Chromium's English one would flash first.
    profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    return profile;
}

}  // namespace

ShopView::ShopView(const ShopSetup& setup, Program& program, ProgramWindow& window, TrayIcon& tray,
                   int number, QWidget* owner)
    : QWidget(owner),
      requestOptions_(setup.requestOptions),
      exchangesOnUiThread_(setup.exchangesOnUiThread),
      certificatePolicy_(setup.certificatePolicy),
      window_(window),
      tray_(tray),
      profile_(sessionProfile()),
      bridge_(std::make_unique<CookieBridge>(*profile_->cookieStore(), cookies_)),
      scheduler_(setup.pauseScale),
      handlers_(scheduler_),
      waits_(handlers_),
      overlayLabel1_(this),
      overlayLabel2_(this),
      pendingView_(this),
      ratedView_(this),
      loginPage_(new BrowserPage(profile_.get(), certificatePolicy_, this)),
      loginView_(this),
      pageRelease_(*loginPage_, [this] { return isVisible() || paneNeeded(*shop_); }),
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
                              {QStringLiteral("买家名称"), 90, Qt::AlignLeft},
                              {QStringLiteral("评价状态"), 64, Qt::AlignLeft},
                              {QStringLiteral("确认收货时间"), 124, Qt::AlignLeft},
                              {QStringLiteral("到期天数"), 56, Qt::AlignCenter}}),
      status_(statusFixedPart_, statusPart_),
      autoRateTimer_(handlers_, [this] { return autoRateTick(*shop_); }),
      refreshTimer_(handlers_, handlerOf([this] { refreshTick(*shop_); })),
      resyncTimer_(handlers_, [this] { return resyncTick(*shop_); }),
      paneRetryTimer_(handlers_, handlerOf([this] { paneRetryTick(*shop_); })),
      loginBrowser_(loginView_, {&statusBar_, &foreignStrip_}, &foreignStrip_),
      log_(*setup.log),
      logo_(logoPixmap()) {
    if (requestOptions_.userAgent.empty())
        requestOptions_.userAgent = profile_->httpUserAgent().toStdString();
    shop_ = std::make_unique<Shop>(
        Shop{.state = {},
             .hosts = setup.hosts,
             .settingsDirectory = setup.settingsDirectory,
             .cookies = cookies_,
             .controls =
                 Controls{pendingList_, ratedList_, status_, autoRateTimer_, refreshTimer_,
                          resyncTimer_, paneRetryTimer_, loginBrowser_, *this, *this, clipboard_,
                          *this, handlers_, *this, pictures_, *setup.clock, *setup.journal, log_},
             .number = number,
             .program = &program});
    log_.setShop(*shop_);
    // A different choice of texts and pace in each run.
    shop_->state.random.seed(std::random_device{}());
    loginView_.setPage(loginPage_);
    loginBrowser_.releasePageWith(pageRelease_);
    layOut();
}

ShopView::~ShopView() {
    // The windows opened for the shop go while the shop they show is here,
    // and every page before the profile it browses with.
    for (QDialog* dialog : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        delete dialog;
    loginView_.setPage(nullptr);
    delete loginPage_;
}

void ShopView::layOut() {
    setGeometry(0, 0, 925, 640);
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
    // The days a reply to the buyer is still possible, where the narrower
    // list shows them without a scroll; the deal time goes last.
    ratedView_.header()->moveSection(RatedColumn::daysLeft, RatedColumn::rateStatus);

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
}

void ShopView::start() {
    HttpRequestOptions options = requestOptions_;
    if (!exchangesOnUiThread_) {
        options.waitElsewhere = [waits = &waits_](std::function<void()> transfer,
                                                  std::coroutine_handle<> exchange) {
            waits->wait(std::move(transfer), exchange);
        };
    }
    onMainWindowCreated(*shop_, options);
    connectEvents();
    // The pane reports its start address like any other navigation; that one
    // must not hide it before the seller has logged in.
    const QUrl start(QString::fromStdString("https://" + shop_->hosts.homeHost + "/my_taobao.htm"));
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
    loginView_.setUrl(start);
}

void ShopView::handle(HandlerQueue::Handler handler) {
    handlers_.run(std::move(handler),
                  [alive = QPointer<ShopView>(this)] { return !alive.isNull(); });
}

void ShopView::connectEvents() {
    Shop& shop = *shop_;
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
}

void ShopView::openOrderMenu(const OrderMenuTarget& target, QPoint at) {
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

void ShopView::openSettings() {
    if (settings_ && settings_->isVisible()) {
        settings_->raise();
        settings_->activateWindow();
        return;
    }
    // Modal to the window without a loop of its own: the handler that was
    // waiting when it opened goes on, and so do the timers.
    auto* settings = new SettingsWindow(*shop_, this);
    settings->setAttribute(Qt::WA_DeleteOnClose);
    settings->setWindowModality(Qt::WindowModal);
    settings_ = settings;
    settings->open();
}

void ShopView::openPopupWindow(std::function<void()> closed) {
    auto* popup = new PopupBrowserWindow(*shop_, profile_.get(), certificatePolicy_, this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowModality(Qt::WindowModal);
    connect(popup, &QDialog::finished, this, [closed = std::move(closed)] { closed(); });
    popup->open();
}

void ShopView::ask(const std::vector<BadRatingToConfirm>& ratings,
                   std::function<void(bool)> answered) {
    // Modal to the window without a loop of its own, like the popup.
    auto* dialog = new BadRatingDialog(ratings, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::finished, this, [answered = std::move(answered)](int result) {
        answered(result == QDialog::Accepted);
    });
    badRatingDialog_ = dialog;
    dialog->open();
}

void ShopView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    pageRelease_.bringBack();
}

void ShopView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pageRelease_.reconsider();
}

void ShopView::setWindowVisible(bool visible) {
    window_.setWindowVisible(visible);
}

void ShopView::minimizeWindow() {
    window_.minimizeWindow();
}

void ShopView::endProgram() {
    window_.endProgram();
}

void ShopView::setTitle(std::string_view title) {
    windowTitle_ = fromGbk(title);
    emit titleBandChanged();
}

// The window's icon and the tray's picture are the same account's picture:
// one call sets both.
void ShopView::setIcon(std::string_view iconBytes) {
    QPixmap pixmap;
    if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(iconBytes.data()),
                             static_cast<uint>(iconBytes.size()), "ICO"))
        return;
    icon_ = QIcon(pixmap);
    trayPicture_ = std::string(iconBytes);
    emit titleBandChanged();
    emit trayPictureChanged();
}

void ShopView::setTitleLabel(std::string_view text) {
    titleLabelText_ = fromGbk(text);
    emit titleBandChanged();
}

void ShopView::setLogoPicture(std::string_view imageBytes) {
    QPixmap pixmap;
    if (pixmap.loadFromData(reinterpret_cast<const uchar*>(imageBytes.data()),
                            static_cast<uint>(imageBytes.size()))) {
        logo_ = pixmap;
        emit titleBandChanged();
    }
}

void ShopView::setSettingsEnabled(bool enabled) {
    settingsEnabled_ = enabled;
    if (!enabled && settings_)
        settings_->close();
    emit titleBandChanged();
}

void ShopView::setCaptionsVisible(bool visible) {
    overlayLabel1_.setVisible(visible);
    overlayLabel2_.setVisible(visible);
}

void ShopView::showBalloon(std::string_view title, std::string_view text, int milliseconds) {
    tray_.showBalloon(title, text, milliseconds);
}

void ShopView::setTip(std::string_view tip) {
    tray_.setTip(tip);
}

void ShopView::setWorking(bool working) {
    tray_.setWorking(working);
}

bool ShopView::available() const {
    return tray_.available();
}

}  // namespace tesmira::ui
