#pragma once
// ShopView: one shop in the main window, everything below the title band:
// its login pane, its two order lists under their captions and its status
// bar, with what the handlers need of it: its own browser profile and
// cookie store, its timers, its order menu and its one handler queue. A
// shop's handlers reach the window through it: the title band shows what
// the shown shop's session set there, the tray what every shop's did.

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTreeWidget>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/handler_queue.h"
#include "core/marketplace_hosts.h"
#include "core/order_menu_target.h"
#include "core/shop.h"
#include "net/cookie_store.h"
#include "net/http_exchange.h"
#include "shell/shop_log.h"
#include "ui/browser_page.h"
#include "ui/browser_pane_control.h"
#include "ui/cookie_bridge.h"
#include "ui/exchange_off_thread.h"
#include "ui/order_list_control.h"
#include "ui/page_release.h"
#include "ui/picture_scaler.h"
#include "ui/small_controls.h"

namespace tesmira::ui {

// What every shop of the program is made with.
struct ShopSetup {
    MarketplaceHosts hosts;
    std::filesystem::path settingsDirectory;
    HttpRequestOptions requestOptions;  // an empty user agent means the pane's own
    // The exchanges wait on the UI thread itself (a benchmark's reference).
    bool exchangesOnUiThread = false;
    CertificatePolicy certificatePolicy;
    double pauseScale = 1;
    const Clock* clock = nullptr;
    RatingJournal* journal = nullptr;
    EventLog* log = nullptr;  // the program's; the shop's lines name it
};

class ShopView final : public QWidget,
                       public MainWindowView,
                       public TrayIcon,
                       public PopupOpener,
                       public BadRatingConfirmation {
    Q_OBJECT
public:
    // `window` and `tray` are the program's; `number` the shop's place among
    // those the seller opened, for its name before a login.
    ShopView(const ShopSetup& setup, Program& program, ProgramWindow& window, TrayIcon& tray,
             int number, QWidget* owner);
    ~ShopView() override;

    Shop& shop() { return *shop_; }
    // Makes the request object, connects the events to the handlers and
    // opens the pane's start address.
    void start();
    // Stops what the shop's exchanges wait for: returns once a transfer
    // under way has ended (an abandoned one ends within a second).
    void finishWaits() { waits_.finish(); }

    // What the shop's session set in the title band, shown while it is the
    // shop shown.
    const QString& titleLabelText() const { return titleLabelText_; }
    const QString& titleText() const { return windowTitle_; }
    const QPixmap& logo() const { return logo_; }
    const QIcon& icon() const { return icon_; }
    const std::string& trayPicture() const { return trayPicture_; }
    bool settingsEnabled() const { return settingsEnabled_; }

    // MainWindowView: the window's own parts go to the program's window.
    void setWindowVisible(bool visible) override;
    void minimizeWindow() override;
    void setTitle(std::string_view title) override;
    void setIcon(std::string_view iconBytes) override;
    void setTitleLabel(std::string_view text) override;
    void setLogoPicture(std::string_view imageBytes) override;
    void setSettingsEnabled(bool enabled) override;
    void setCaptionsVisible(bool visible) override;
    void endProgram() override;
    // TrayIcon: the program's tray; the picture is the shop's to offer.
    void showBalloon(std::string_view title, std::string_view text, int milliseconds) override;
    void setTip(std::string_view tip) override;
    void setWorking(bool working) override;
    bool available() const override;
    // PopupOpener
    void openPopupWindow(std::function<void()> closed) override;
    // BadRatingConfirmation
    void ask(const std::vector<BadRatingToConfirm>& ratings,
             std::function<void(bool rate)> answered) override;

    // Runs `handler` through the shop's queue, unless the view is gone by its turn.
    void handle(HandlerQueue::Handler handler);
    // The settings window, opened from the title band's 配置 for the shop shown.
    void openSettings();

    HandlerQueue& handlers() { return handlers_; }
    OffThreadWaits& offThreadWaits() { return waits_; }
    CookieStore& cookies() { return cookies_; }
    CookieBridge& cookieBridge() { return *bridge_; }
    QWebEngineProfile& profile() { return *profile_; }
    QWidget* settingsWindow() const { return settings_; }
    QDialog* badRatingDialog() const { return badRatingDialog_; }

    // The controls by role, for the windows' tests and screenshots.
    QTreeWidget& pendingListView() { return pendingView_; }
    QTreeWidget& ratedListView() { return ratedView_; }
    QWebEngineView& loginBrowserView() { return loginView_; }
    QLabel& statusText() { return statusPart_; }
    QMenu& orderMenu() { return orderMenu_; }
    QAction* rateSelectedItem() { return rateSelectedItem_; }
    QAction* handRatedItem() { return handRatedItem_; }
    TimerControl& autoRateTimer() { return autoRateTimer_; }
    TimerControl& refreshTimer() { return refreshTimer_; }
    TimerControl& resyncTimer() { return resyncTimer_; }
    TimerControl& paneRetryTimer() { return paneRetryTimer_; }
    QLabel& foreignStrip() { return foreignStrip_; }
    PageRelease& pageRelease() { return pageRelease_; }

signals:
    // What the title band or the tray shows of the shop changed.
    void titleBandChanged();
    void trayPictureChanged();

protected:
    // Shown, the pane's page comes back at once; hidden, it may go.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    HttpRequestOptions requestOptions_;
    bool exchangesOnUiThread_;
    CertificatePolicy certificatePolicy_;
    ProgramWindow& window_;
    TrayIcon& tray_;

    // The session's cookies: the HTTP client's and the panes', kept the same.
    CookieStore cookies_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<CookieBridge> bridge_;
    // The queue and what it runs on go before the controls that reach them,
    // and after them.
    SchedulerControl scheduler_;
    HandlerQueue handlers_;
    OffThreadWaits waits_;

    QLabel overlayLabel1_, overlayLabel2_;
    QTreeWidget pendingView_, ratedView_;
    BrowserPage* loginPage_;
    QWebEngineView loginView_;
    PageRelease pageRelease_;  // gives the pane's page back while nothing needs it
    QLabel foreignStrip_;      // names the host of a page that is not the marketplace's
    QWidget statusBar_;
    QLabel statusFixedPart_, statusPart_;
    QMenu orderMenu_;
    QAction* copyOrderItem_;
    QAction* rateSelectedItem_;
    QAction* handRatedItem_;  // puts the buyers on the list of those rated by hand, or off
    QAction* handRatedSeparator_;

    OrderListControl pendingList_, ratedList_;
    StatusBarControl status_;
    TimerControl autoRateTimer_, refreshTimer_, resyncTimer_, paneRetryTimer_;
    BrowserPaneControl loginBrowser_;
    ClipboardControl clipboard_;
    PictureScalerControl pictures_;
    ShopLog log_;
    std::unique_ptr<Shop> shop_;

    QString titleLabelText_, windowTitle_;
    QPixmap logo_;
    QIcon icon_;
    std::string trayPicture_;
    bool settingsEnabled_ = false;
    bool startNavigationSeen_ = false;
    // What the order menu's commands act on, taken when it opened.
    std::optional<OrderMenuTarget> menuTarget_;
    QPointer<QWidget> settings_;
    QPointer<QDialog> badRatingDialog_;

    void layOut();
    void connectEvents();
    void openOrderMenu(const OrderMenuTarget& target, QPoint at);
};

}  // namespace tesmira::ui
