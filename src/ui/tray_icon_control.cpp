/*
 * Wraps a QSystemTrayIcon as the core's TrayIcon. GBK strings from the core are turned into Qt
 * text, and passed through withoutMarkup, before they reach the balloon or the tooltip. The
 * picture is kept in picture_ so that showIcon can draw it either as is or greyed, according to
 * working_. Every change of picture or working state goes through showIcon, which reads both.
 */
#include "ui/tray_icon_control.h"

#include <QPixmap>

#include "ui/gbk_qt.h"
#include "ui/logo.h"
#include "ui/plain_text.h"

namespace tesmira::ui {

TrayIconControl::TrayIconControl(std::function<void()> onClick,
                                 std::function<void()> onBalloonClick) {
    // The icon starts greyed because working_ begins false. The start icon stays until setIcon
    // gets bytes that decode.
    picture_ = startIcon();
    showIcon();
    icon_.setToolTip("Tesmira");
    QObject::connect(&icon_, &QSystemTrayIcon::activated,
                     [onClick](QSystemTrayIcon::ActivationReason reason) {
                         // Only a plain click (Trigger) calls onClick. A double click, a middle
                         // click or a context-menu request does not.
                         if (reason == QSystemTrayIcon::Trigger)
                             onClick();
                     });
    // A balloon asks the seller to click it.
    QObject::connect(&icon_, &QSystemTrayIcon::messageClicked,
                     [onBalloonClick] { onBalloonClick(); });
    icon_.show();
}

void TrayIconControl::showBalloon(std::string_view title, std::string_view text, int milliseconds) {
    lastBalloonTitle = withoutMarkup(fromGbk(title));
    lastBalloonText = withoutMarkup(fromGbk(text));
    // The title, the text and the count are kept, so a desktop that draws no balloon can still be
    // checked.
    ++balloonsShown;
    icon_.showMessage(lastBalloonTitle, lastBalloonText, QSystemTrayIcon::Information,
                      milliseconds);
}

void TrayIconControl::setTip(std::string_view tip) {
    icon_.setToolTip(withoutMarkup(fromGbk(tip)));
}

void TrayIconControl::setIcon(std::string_view iconBytes) {
    QPixmap pixmap;
    // Bytes that do not decode as ICO leave both the stored picture and the shown icon unchanged.
    if (pixmap.loadFromData(reinterpret_cast<const uchar*>(iconBytes.data()),
                            static_cast<uint>(iconBytes.size()), "ICO")) {
        picture_ = QIcon(pixmap);
        showIcon();
    }
}

void TrayIconControl::showStartIcon() {
    picture_ = startIcon();
    showIcon();
}

void TrayIconControl::setWorking(bool working) {
    // A call with the same state does not rebuild the greyed icon.
    if (working != working_) {
        working_ = working;
        showIcon();
    }
}

void TrayIconControl::showIcon() {
    // Qt's own greyed rendering of the picture: the seller sees at a glance
    // that the program waits for something.
    icon_.setIcon(working_ ? picture_ : QIcon(picture_.pixmap(32, QIcon::Disabled)));
}

bool TrayIconControl::available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QPixmap logoPixmap() {
    return QPixmap::fromImage(logoImage(128));
}

QIcon startIcon() {
    return QIcon(QPixmap::fromImage(logoImage(32)));
}

}  // namespace tesmira::ui
