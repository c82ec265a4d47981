/*
 * Holds what the measured child processes share. It builds a config pointed at the driver's
 * simulated marketplace and logs in once through the pane with a script. It gives a bare page the
 * same certificate check the program makes, and tests whether the session has listed its orders.
 */
#include "desktop_child.h"

#include <QSslCertificate>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <memory>
#include <vector>

#include "marketplace.h"
#include "net/certificate_authority.h"
#include "ui/desktop_program.h"

namespace tesmira::bench {

bool isLoginPage(const QUrl& url) {
    // Only the path is compared, so a login page on any host matches.
    return url.path() == "/member/login.jhtml";
}

ui::DesktopConfig configFor(int port, int httpPort, const std::string& caFile,
                            const std::filesystem::path& settings, const Clock& clock) {
    ui::DesktopConfig config;
    config.hosts = marketsim::hostsOnPorts(port, httpPort);
    config.settingsDirectory = settings;
    config.journalFile = settings / "journal.sqlite";
    config.requestOptions.extraCaFile = caFile;
    // The same CA file is used to trust both the request layer and the pages.
    config.trustedAuthorityFile = caFile;
    // Only the address is kept, so `clock` must outlive the config and the program built from it.
    config.clock = &clock;
    // The pauses between lookups let the window breathe; shortened, they
    // still hand the thread back to the event loop each time.
    config.pauseScale = 0.002;
    return config;
}

void logInOnceTheFormShows(QWebEngineView& pane, std::function<void()> submitted, int shop) {
    // The flag is shared by every copy of the slot, so the form is filled only on the first
    // matching load; later loads of the login page are ignored.
    auto done = std::make_shared<bool>(false);
    QObject::connect(
        pane.page(), &QWebEnginePage::loadFinished,
        [&pane, done, submitted = std::move(submitted), shop](bool ok) {
            if (!ok || !isLoginPage(pane.url()) || *done)
                return;
            *done = true;
            const marketsim::Account account =
                shop == 0 ? marketsim::Account{} : marketsim::shopAccount(shop);
            // After the page's own switch to the password form has run.
            QTimer::singleShot(200, [&pane, account, submitted] {
                pane.page()->runJavaScript(QString::fromStdString(
                    "document.getElementById('TPL_username_1').value='" + account.loginName +
                    "';document.getElementById('TPL_password_1').value='" + account.password +
                    "';document.getElementById('J_SubmitStatic').click();"));
                // runJavaScript is asynchronous, so `submitted` runs once the script is queued,
                // not once the form has been posted.
                submitted();
            });
        });
}

void acceptTheMarketplacesCertificates(QWebEnginePage& page, const std::string& caFile) {
    QObject::connect(&page, &QWebEnginePage::certificateError,
                     [caFile](const QWebEngineCertificateError& error) {
                         // A copy of the const error, on which the accept or reject call is made.
                         QWebEngineCertificateError answer = error;
                         std::vector<std::string> chain;
                         for (const QSslCertificate& certificate : error.certificateChain()) {
                             const QByteArray der = certificate.toDer();
                             // Each certificate is passed as its DER bytes, in the order the
                             // engine gives the chain.
                             chain.emplace_back(der.constData(), der.size());
                         }
                         // The chain is accepted only if it is issued by the CA in `caFile` for
                         // the requested host; otherwise it is rejected.
                         if (chainIssuedBy(chain, caFile, error.url().host().toStdString()))
                             answer.acceptCertificate();
                         else
                             answer.rejectCertificate();
                     });
}

bool ordersListed(ui::DesktopProgram& program) {
    // Both conditions must hold: the account name is known and the automatic-rating timer has a
    // nonzero interval.
    return !program.shop().state.accountName.empty() &&
           program.window().shownShop().autoRateTimer().interval() != 0;
}

}  // namespace tesmira::bench
