#include "ui/desktop_program.h"

#include <QApplication>
#include <QSslCertificate>
#include <QSystemTrayIcon>
#include <QWebEngineCookieStore>
#include <QWebEngineSettings>
#include <random>

#include "net/certificate_authority.h"
#include "shell/lifecycle.h"
#include "shell/window_chrome.h"
#include "ui/heap_policy.h"
#include "ui/qt_translations.h"
#include "ui/single_instance.h"
#include "ui/termination_signal.h"

namespace tesmira::ui {

DesktopProgram::DesktopProgram(DesktopConfig config)
    : config_(std::move(config)),
      journal_(std::make_unique<SqliteJournal>(config_.journalFile)),
      log_(std::make_unique<DailyLog>(config_.logDirectory)),
      profile_(std::make_unique<QWebEngineProfile>()) {
    giveLargeBlocksBackWhenFreed();
    // A profile without a storage name is off the record: the login session
    // lives in memory only and never outlives the program.
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // A page that cannot load is replaced by the program's own, in Chinese;
    // Chromium's English one would flash first.
    profile_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    if (config_.requestOptions.userAgent.empty())
        config_.requestOptions.userAgent = profile_->httpUserAgent().toStdString();
    bridge_ = std::make_unique<CookieBridge>(*profile_->cookieStore(), cookies_);

    MainWindowOptions options;
    options.profile = profile_.get();
    options.certificatePolicy = trustAuthorityFile(config_.trustedAuthorityFile);
    options.pauseScale = config_.pauseScale;
    options.logDirectory = config_.logDirectory;
    options.versions = config_.versions;
    options.offerAutostart = config_.offerAutostart;
    options.endProcess =
        config_.endProcess ? config_.endProcess : [] { QCoreApplication::exit(0); };
    window_ = std::make_unique<MainWindow>(std::move(options));
    // An open history shows each attempt as it is recorded.
    journal_->whenRecorded([window = window_.get()] {
        if (HistoryWindow* history = window->historyWindow(); history && history->isVisible())
            history->refresh();
    });
    shop_ = std::make_unique<Shop>(
        Shop{.state = {},
             .hosts = config_.hosts,
             .settingsDirectory = config_.settingsDirectory,
             .cookies = cookies_,
             .controls = window_->controls(*config_.clock, *journal_, *log_)});
    // A different choice of texts and pace in each run.
    shop_->state.random.seed(std::random_device{}());
}

DesktopProgram::~DesktopProgram() {
    // Ended without the program's own end (a test, the application's exit):
    // the same order, once.
    endProgram(*shop_);
    // The window and its panes go before the profile they browse with.
    window_.reset();
    bridge_.reset();
}

void DesktopProgram::start() {
    if (!config_.exchangesOnUiThread) {
        config_.requestOptions.waitElsewhere = [waits = &window_->offThreadWaits()](
                                                   std::function<void()> transfer,
                                                   std::coroutine_handle<> exchange) {
            waits->wait(std::move(transfer), exchange);
        };
    }
    // Hidden only where a tray can bring the window back.
    if (!config_.startHidden || !QSystemTrayIcon::isSystemTrayAvailable())
        window_->show();
    onMainWindowCreated(*shop_, config_.requestOptions);
    window_->attach(*shop_);
    if (config_.startHidden && QSystemTrayIcon::isSystemTrayAvailable())
        window_->handlers().run(handlerOf([this] { startedHidden(*shop_); }));
}

CertificatePolicy trustAuthorityFile(const std::string& caFile) {
    if (caFile.empty())
        return nullptr;
    return [caFile](const QList<QSslCertificate>& chain, const QString& hostName) {
        std::vector<std::string> der;
        for (const QSslCertificate& certificate : chain) {
            const QByteArray bytes = certificate.toDer();
            der.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        return chainIssuedBy(der, caFile, hostName.toStdString());
    };
}

std::string qtVersionText() {
    return qVersion();
}

int runDesktop(int& argc, char** argv, const std::function<DesktopConfig()>& configure) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(QStringLiteral("io.github.tesmira.Tesmira"));
    installQtTranslations(QLocale::system());
    DesktopConfig config = configure();
    std::unique_ptr<SingleInstance> instance;
    if (!config.singleInstanceName.empty()) {
        instance =
            std::make_unique<SingleInstance>(QString::fromStdString(config.singleInstanceName));
        if (!instance->isFirst()) {
            instance->askFirstToShow();
            return 0;
        }
    }
    DesktopProgram desktop(std::move(config));
    if (instance) {
        QObject::connect(instance.get(), &SingleInstance::showRequested, &desktop.window(),
                         &MainWindow::bringToFront);
    }
    // The desktop's logout (the session manager quits the application) and a
    // SIGTERM end the program as its close button does.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &desktop.window(),
                     [&desktop] { quitProgram(desktop.shop()); });
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::received, &desktop.window(),
                     [&desktop] { quitProgram(desktop.shop()); });
    desktop.start();
    return QApplication::exec();
}

}  // namespace tesmira::ui
