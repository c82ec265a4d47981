#pragma once
// MainWindow: the borderless 925 x 640 window with its title band, the two
// order lists under their captions, the login pane, the status bar, the
// timers, the tray icon and the order menu. It implements the window's own
// controls for the handlers and connects every event to its handler, each
// through the one handler queue it owns (`handle`), so that no handler runs
// inside another and a new control cannot go round it.

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/handler_queue.h"
#include "core/shop.h"
#include "shell/window_chrome.h"
#include "ui/browser_page.h"
#include "ui/browser_pane_control.h"
#include "ui/exchange_off_thread.h"
#include "ui/history_window.h"
#include "ui/order_list_control.h"
#include "ui/page_release.h"
#include "ui/picture_scaler.h"
#include "ui/small_controls.h"
#include "ui/tray_icon_control.h"
#include "ui/window_manager_close.h"

class QWebEngineProfile;

namespace tesmira::ui {

struct MainWindowOptions {
    QWebEngineProfile* profile = nullptr;  // shared by both panes
    CertificatePolicy certificatePolicy;
    double pauseScale = 1;
    // Ends the process once the shared state is released.
    std::function<void()> endProcess;
    // What the tray's "导出诊断信息" puts in its archive: the log's folder and
    // the versions of the program and its libraries.
    std::filesystem::path logDirectory;
    std::string versions;
    // The tray's "开机自动启动", which writes the installed program's entry in
    // the session's autostart: none for the demo.
    bool offerAutostart = true;
};

class MainWindow final : public QWidget,
                         public MainWindowView,
                         public PopupOpener,
                         public BadRatingConfirmation {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowOptions options);
    ~MainWindow() override;

    // The controls the handlers use, for the shop.
    Controls controls(const Clock& clock, RatingJournal& journal, EventLog& log);
    // Connects the events to the handlers and opens the pane's start address.
    void attach(Shop& shop);

    // MainWindowView
    void setWindowVisible(bool visible) override;
    void minimizeWindow() override;
    void setTitle(std::string_view title) override;
    void setIcon(std::string_view iconBytes) override;
    void setTitleLabel(std::string_view text) override;
    void setLogoPicture(std::string_view imageBytes) override;
    void setSettingsEnabled(bool enabled) override;
    void setCaptionsVisible(bool visible) override;
    void endProgram() override;
    // PopupOpener
    void openPopupWindow(std::function<void()> closed) override;
    // BadRatingConfirmation
    void ask(const std::vector<BadRatingToConfirm>& ratings,
             std::function<void(bool rate)> answered) override;

    // The queue every handler of the program runs through.
    HandlerQueue& handlers() { return handlers_; }
    // Where the exchanges wait: the request object's `waitElsewhere`.
    OffThreadWaits& offThreadWaits() { return waits_; }
    // The settings window while it is open.
    QWidget* settingsWindow() const { return settings_; }
    // The bad-rating confirmation while it is open.
    QDialog* badRatingDialog() const { return badRatingDialog_; }

    // The history of ratings, opened from the tray's menu or with Ctrl+H.
    void openHistory();
    // Back from the tray or the taskbar, in front: another copy asked for it.
    void bringToFront();
    HistoryWindow* historyWindow() { return history_.get(); }

    // The controls by role, for the windows' tests and screenshots.
    QTreeWidget& pendingListView() { return pendingView_; }
    QTreeWidget& ratedListView() { return ratedView_; }
    QWebEngineView& loginBrowserView() { return loginView_; }
    QPushButton& settingsButton() { return settingsButton_; }
    QPushButton& minimizeButton() { return minimizeButton_; }
    QPushButton& closeButton() { return closeButton_; }
    QLabel& titleLabel() { return titleLabel_; }
    QLabel& statusText() { return statusPart_; }
    QMenu& orderMenu() { return orderMenu_; }
    QMenu& trayMenu() { return trayMenu_; }
    QAction* rateSelectedItem() { return rateSelectedItem_; }
    QAction* handRatedItem() { return handRatedItem_; }
    QAction* pauseItem() { return pauseItem_; }
    // None where the window offers no autostart.
    QAction* autostartItem() { return autostartItem_; }
    TrayIconControl& trayIcon() { return tray_; }
    TimerControl& autoRateTimer() { return autoRateTimer_; }
    TimerControl& refreshTimer() { return refreshTimer_; }
    TimerControl& resyncTimer() { return resyncTimer_; }
    TimerControl& paneRetryTimer() { return paneRetryTimer_; }
    QLabel& foreignStrip() { return foreignStrip_; }
    PageRelease& pageRelease() { return pageRelease_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window manager's close (Alt+F4, the taskbar's close) does what the
    // close button does.
    void closeEvent(QCloseEvent* event) override;
    // Shown, the pane's page comes back at once; hidden, it may go.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    MainWindowOptions options_;
    Shop* shop_ = nullptr;
    // The queue and what it runs on go first, so that the controls below can
    // reach them, and last.
    SchedulerControl scheduler_;
    HandlerQueue handlers_;
    OffThreadWaits waits_;

    QWidget titleShape_;
    QLabel logoPicture_, titleLabel_;
    QWidget titleCanvas_;
    QPushButton settingsButton_, minimizeButton_, closeButton_;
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
    QMenu trayMenu_;
    QAction* autostartItem_ = nullptr;
    QAction* pauseItem_ = nullptr;  // pauses or resumes automatic rating
    std::unique_ptr<HistoryWindow> history_;
    std::unique_ptr<WindowManagerClose> windowManagerClose_;

    OrderListControl pendingList_, ratedList_;
    StatusBarControl status_;
    TimerControl autoRateTimer_, refreshTimer_, resyncTimer_, paneRetryTimer_;
    BrowserPaneControl loginBrowser_;
    TrayIconControl tray_;
    ClipboardControl clipboard_;
    PictureScalerControl pictures_;

    bool startNavigationSeen_ = false;
    std::optional<QPoint> dragOffset_;  // where a drag by hand began, inside the window
    // What the order menu's commands act on, taken when it opened.
    std::optional<OrderMenuTarget> menuTarget_;
    QPointer<QWidget> settings_;
    QPointer<QDialog> badRatingDialog_;

    void layOut();
    void connectEvents();
    // Runs `handler` through the queue, unless this window is gone by its turn.
    void handle(HandlerQueue::Handler handler);
    void openOrderMenu(const OrderMenuTarget& target, QPoint at);
    void openSettings();
    void exportDiagnostics();
};

}  // namespace tesmira::ui
