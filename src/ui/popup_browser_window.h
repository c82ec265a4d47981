#pragma once
// PopupBrowserWindow: a fixed 1004 x 675 modal window whose one pane, larger
// than the window, shows the marketplace page in popupAddress with its top
// and left edges cut off.

#include <QDialog>
#include <QWebEngineView>

#include "core/shop.h"
#include "ui/browser_page.h"
#include "ui/browser_pane_control.h"

class QWebEngineProfile;

namespace tesmira::ui {

class PopupBrowserWindow final : public QDialog {
    Q_OBJECT
public:
    PopupBrowserWindow(Shop& shop, QWebEngineProfile* profile, CertificatePolicy policy,
                       QWidget* owner);
    ~PopupBrowserWindow() override;

    QWebEngineView& popupBrowserView() { return view_; }
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Shop& shop_;
    BrowserPage* page_;
    QWebEngineView view_;
    BrowserPaneControl pane_;
};

}  // namespace tesmira::ui
