#pragma once
// MainWindow: the borderless 925 x 640 window. Its title band carries the
// shown shop's picture and name, the shop bar, the buttons that add a shop
// and log the shown one out, and the settings, minimize and close buttons;
// below it lies the shown shop's view (its pane, its lists, its status
// bar). The window keeps the tray icon and its menu, and the history, for
// the program as a whole; each shop's events go to the shop's handlers
// through the shop's own queue.

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "core/program.h"
#include "ui/history_window.h"
#include "ui/shop_view.h"
#include "ui/tray_icon_control.h"
#include "ui/window_manager_close.h"

namespace tesmira::ui {

struct MainWindowOptions {
    ShopSetup shop;  // what each shop is made with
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

class MainWindow final : public QWidget, public ProgramWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowOptions options);
    ~MainWindow() override;

    // Opens the shops the seller had open when the program last ran, each
    // waiting for its login, or one new shop; `hidden`: started in the tray.
    void start(bool hidden);
    // "添加店铺": a shop with a login pane of its own, shown at once.
    ShopView& addShop(std::string awaitedAccount = {});
    // Shows the shop at `index` of the bar: its lists, its status, its settings.
    void showShop(int index);
    // "退出此店铺" after the seller confirmed it: the shop's session ends and
    // it leaves the bar; the last one gives way to a new login pane.
    void logOutShopAt(int index);

    Program& program() { return program_; }
    int shopCount() const { return static_cast<int>(shops_.size()); }
    ShopView& shopView(int index) { return *shops_.at(index); }
    ShopView& shownShop() { return *shops_.at(shown_); }
    int shownIndex() const { return shown_; }

    // ProgramWindow. A shop's view keeps what its session sets in the title
    // band; the window shows the shown shop's.
    void setWindowVisible(bool visible) override;
    void minimizeWindow() override;
    void endProgram() override;

    // The history of ratings, opened from the tray's menu or with Ctrl+H.
    void openHistory();
    // Back from the tray or the taskbar, in front: another copy asked for it.
    void bringToFront();
    HistoryWindow* historyWindow() { return history_.get(); }

    // The controls by role, for the windows' tests and screenshots.
    QTabBar& shopBar() { return shopBar_; }
    QPushButton& addShopButton() { return addShopButton_; }
    QPushButton& logOutShopButton() { return logOutShopButton_; }
    QPushButton& settingsButton() { return settingsButton_; }
    QPushButton& minimizeButton() { return minimizeButton_; }
    QPushButton& closeButton() { return closeButton_; }
    QLabel& titleLabel() { return titleLabel_; }
    QMenu& trayMenu() { return trayMenu_; }
    QAction* pauseItem() { return pauseItem_; }
    // None where the window offers no autostart.
    QAction* autostartItem() { return autostartItem_; }
    TrayIconControl& trayIcon() { return tray_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window manager's close (Alt+F4, the taskbar's close) does what the
    // close button does.
    void closeEvent(QCloseEvent* event) override;

private:
    MainWindowOptions options_;
    QWidget titleShape_;
    QLabel logoPicture_, titleLabel_;
    QTabBar shopBar_;
    QPushButton addShopButton_, logOutShopButton_;
    QPushButton settingsButton_, minimizeButton_, closeButton_;
    QMenu trayMenu_;
    QAction* autostartItem_ = nullptr;
    QAction* pauseItem_ = nullptr;  // pauses or resumes automatic rating in every shop
    TrayIconControl tray_;
    Program program_;
    // In the bar's order, as program_.shops.
    std::vector<std::unique_ptr<ShopView>> shops_;
    int shown_ = 0;
    int shopsMade_ = 0;
    std::unique_ptr<HistoryWindow> history_;
    std::unique_ptr<WindowManagerClose> windowManagerClose_;
    std::optional<QPoint> dragOffset_;  // where a drag by hand began, inside the window

    void layOut();
    void connectEvents();
    // What every shop's handlers left: the status bars, the tray, the bar,
    // the title band, and the shops Config.ini remembers.
    void present();
    void showTitleBand();
    void showTrayPicture();
    void askToLogOutShop(int index);
    void exportDiagnostics();
    // The tray's "打开日志文件夹": the desktop's file manager on the log's folder.
    void openLogFolder();
    ShopView* shopLabelled(const QString& label);
};

}  // namespace tesmira::ui
