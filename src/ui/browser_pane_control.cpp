#include "ui/browser_pane_control.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "ui/gbk_qt.h"

namespace tesmira::ui {
namespace {

// Chromium's network errors (net_error_list.h) in the kinds a seller can do
// something about; none for a load that did not fail for want of a
// connection, such as one stopped by the next navigation.
std::optional<ConnectionFailure> connectionFailureOf(const QWebEngineLoadingInfo& info) {
    switch (info.errorDomain()) {
        case QWebEngineLoadingInfo::CertificateErrorDomain:
            return ConnectionFailure::secureConnection;
        case QWebEngineLoadingInfo::DnsErrorDomain:
            return ConnectionFailure::hostNotFound;
        case QWebEngineLoadingInfo::ConnectionErrorDomain:
            break;
        default:
            return std::nullopt;
    }
    switch (info.errorCode()) {
        case -3:  // ERR_ABORTED
            return std::nullopt;
        case -106:  // ERR_INTERNET_DISCONNECTED
        case -109:  // ERR_ADDRESS_UNREACHABLE
        case -21:   // ERR_NETWORK_CHANGED
            return ConnectionFailure::networkDown;
        case -105:  // ERR_NAME_NOT_RESOLVED
        case -137:  // ERR_NAME_RESOLUTION_FAILED
            return ConnectionFailure::hostNotFound;
        case -102:  // ERR_CONNECTION_REFUSED
            return ConnectionFailure::refused;
        case -7:    // ERR_TIMED_OUT
        case -118:  // ERR_CONNECTION_TIMED_OUT
            return ConnectionFailure::timedOut;
        case -100:  // ERR_CONNECTION_CLOSED
        case -101:  // ERR_CONNECTION_RESET
        case -324:  // ERR_EMPTY_RESPONSE
            return ConnectionFailure::connectionLost;
        default:
            // -107 to -199 are the TLS handshake's own.
            return info.errorCode() <= -107 && info.errorCode() >= -199
                       ? ConnectionFailure::secureConnection
                       : ConnectionFailure::other;
    }
}

}  // namespace

BrowserPaneControl::BrowserPaneControl(QWebEngineView& view, QList<QWidget*> chrome, QLabel* strip)
    : view_(view), strip_(strip) {
    for (QWidget* band : chrome)
        chrome_.append(band);
}

void BrowserPaneControl::loadAsked() {
    if (release_)
        release_->loadBegun();
}

// A page given back comes back with any load: Qt makes it active first.
void BrowserPaneControl::navigate(std::string_view address) {
    loadAsked();
    view_.setUrl(QUrl(fromGbk(address)));
}

void BrowserPaneControl::reload() {
    loadAsked();
    view_.reload();
}

void BrowserPaneControl::show() {
    view_.setVisible(true);
}

void BrowserPaneControl::hide() {
    view_.setVisible(false);
}

void BrowserPaneControl::raise() {
    view_.raise();
    for (const QPointer<QWidget>& band : chrome_)
        if (band)
            band->raise();
}

void BrowserPaneControl::lower() {
    view_.lower();
}

std::string BrowserPaneControl::address() const {
    return toGbk(view_.url().toString(QUrl::FullyEncoded));
}

void BrowserPaneControl::runScript(std::string_view script) {
    view_.page()->runJavaScript(fromGbk(script));
}

void BrowserPaneControl::markForeign(std::string_view host) {
    if (!strip_)
        return;
    if (host.empty()) {
        strip_->hide();
        return;
    }
    strip_->setText(
        QStringLiteral("注意：此页面不是淘宝的页面（%1），请勿在此输入帐号、密码或验证码。")
            .arg(fromGbk(host)));
    strip_->show();
    strip_->raise();
}

void BrowserPaneControl::showPage(std::string_view html) {
    loadAsked();
    view_.setHtml(fromGbk(html));
}

void BrowserPaneControl::watchFailures(
    std::function<void(const std::string& address, ConnectionFailure failure)> failed) {
    QObject::connect(view_.page(), &QWebEnginePage::loadingChanged, &view_,
                     [failed = std::move(failed)](const QWebEngineLoadingInfo& info) {
                         if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
                             return;
                         if (const auto failure = connectionFailureOf(info))
                             failed(toGbk(info.url().toString(QUrl::FullyEncoded)), *failure);
                     });
}

void BrowserPaneControl::watchDocuments(
    std::function<void(const std::string& address, const std::string& html,
                       std::function<void()> handled)>
        loaded) {
    QObject::connect(
        view_.page(), &QWebEnginePage::loadingChanged, &view_,
        [this, loaded = std::move(loaded)](const QWebEngineLoadingInfo& info) {
            // A load that failed keeps the page until one succeeds: its retry
            // or the next refresh.
            if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus)
                return;
            // A load whose end comes after the next one began (the retry page
            // still loading when its retry is asked for) is not the page
            // shown: the next one tells its own end.
            if (info.url() != view_.url())
                return;
            const std::string address = toGbk(info.url().toString(QUrl::FullyEncoded));
            // Taken now: a load asked for while this one is read keeps the page.
            const unsigned load = release_ ? release_->latestLoad() : 0;
            // The document is read asynchronously; a pane gone meanwhile has
            // no watcher left to tell.
            QPointer<QWebEngineView> view(&view_);
            view_.page()->toHtml([this, view, address, load, loaded](const QString& html) {
                if (!view)
                    return;
                loaded(address, toGbk(html), [this, view, load] {
                    if (view && release_)
                        release_->loadHandled(load);
                });
            });
        });
}

}  // namespace tesmira::ui
