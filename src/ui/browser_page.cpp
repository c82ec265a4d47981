#include "ui/browser_page.h"

#include <QDesktopServices>
#include <QWebEngineCertificateError>
#include <QWebEngineNewWindowRequest>

namespace tesmira::ui {

BrowserPage::BrowserPage(QWebEngineProfile* profile, CertificatePolicy policy, QObject* parent)
    : QWebEnginePage(profile, parent), policy_(std::move(policy)) {
    connect(this, &QWebEnginePage::certificateError, this,
            [this](const QWebEngineCertificateError& error) {
                QWebEngineCertificateError answer = error;
                if (error.isOverridable() && policy_ &&
                    policy_(error.certificateChain(), error.url().host()))
                    answer.acceptCertificate();
                else
                    answer.rejectCertificate();
            });
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { newWindow(request); });
}

void BrowserPage::newWindow(QWebEngineNewWindowRequest& request) {
    // Only a click of the seller's, only https, one at a time: a page may
    // not open windows of its own choosing. The request left unanswered
    // opens nothing in the program.
    const QUrl url = request.requestedUrl();
    if (!request.isUserInitiated() || url.scheme() != QStringLiteral("https"))
        return;
    if (lastOutsideWindow_.isValid() && !lastOutsideWindow_.hasExpired(2000))
        return;
    lastOutsideWindow_.start();
    QDesktopServices::openUrl(url);
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    if (!isMainFrame || !onAboutToNavigate)
        return true;
    return onAboutToNavigate(url);
}

}  // namespace tesmira::ui
