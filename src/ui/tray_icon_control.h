#pragma once
// The notification-area icon: there from start-up to exit; a left click on it
// or on its balloon brings the main window back (a balloon's, with the shop
// it named). Where no notification area
// runs yet, Qt puts the icon there once one appears.

#include <QMenu>
#include <QSystemTrayIcon>
#include <functional>

#include "core/controls.h"

namespace tesmira::ui {

class TrayIconControl final : public TrayIcon {
public:
    TrayIconControl(std::function<void()> onClick, std::function<void()> onBalloonClick);
    void showBalloon(std::string_view title, std::string_view text, int milliseconds) override;
    void setTip(std::string_view tip) override;
    void setIcon(std::string_view iconBytes) override;
    void setWorking(bool working) override;
    // The program's own picture, as before any login.
    void showStartIcon();
    bool available() const override;

    QSystemTrayIcon& icon() { return icon_; }
    // The icon's context menu.
    void setMenu(QMenu* menu) { icon_.setContextMenu(menu); }
    // What the last balloon said, and how many came, for a desktop that
    // cannot show one.
    QString lastBalloonTitle, lastBalloonText;
    int balloonsShown = 0;

    bool working() const { return working_; }

private:
    void showIcon();

    QSystemTrayIcon icon_;
    QIcon picture_;  // the account's, or the program's before login
    bool working_ = false;
};

// The program's logo as the title band's picture (128 x 128) and the tray's
// icon before login (32 x 32).
QPixmap logoPixmap();
QIcon startIcon();

}  // namespace tesmira::ui
