#include "ui/popup_browser_window.h"

#include <QApplication>
#include <QKeyEvent>

#include "shell/lifecycle.h"
#include "ui/window_size.h"

namespace tesmira::ui {

PopupBrowserWindow::PopupBrowserWindow(Shop& shop, QWebEngineProfile* profile,
                                       CertificatePolicy policy, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      shop_(shop),
      page_(new BrowserPage(profile, std::move(policy), this)),
      view_(this),
      pane_(view_) {
    setWindowTitle(QStringLiteral("Tesmira"));
    setModal(true);
    keepOuterSize(*this, QSize(1004, 675));
    move(50, 50);
    view_.setPage(page_);
    view_.setGeometry(-144, -152, 1144, 800);
    qApp->installEventFilter(this);
    onPopupWindowCreated(shop_, pane_);
}

PopupBrowserWindow::~PopupBrowserWindow() {
    qApp->removeEventFilter(this);
    view_.setPage(nullptr);
    delete page_;
}

void PopupBrowserWindow::done(int result) {
    // The window goes once it is closed: its address goes now, before the
    // handler that opened it goes on.
    onPopupWindowDestroyed(shop_);
    QDialog::done(result);
}

bool PopupBrowserWindow::eventFilter(QObject* watched, QEvent* event) {
    // The page takes every key while it has the focus, Escape among them
    // (shortcuts too); the window closes on Escape all the same, as a
    // dialog does, whatever the page makes of the key.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* target = qobject_cast<QWidget*>(watched);
        if (target != nullptr && (target == this || isAncestorOf(target))) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tesmira::ui
