/*
 * Builds and runs the desktop program from a DesktopConfig. DesktopProgram owns the rating
 * journal, the daily log and the main window; the shop setup gets raw pointers to the first two,
 * so they are made before the window and outlive it. runDesktop makes the QApplication, calls
 * configure, and ends at once when it is a second copy. Otherwise it builds the program, routes
 * the session's quit and termination signals to quitProgram and runs the event loop.
 */
#include "ui/desktop_program.h"

#include <QApplication>
#include <QSslCertificate>
#include <QSystemTrayIcon>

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
      log_(std::make_unique<DailyLog>(config_.logDirectory)) {
    giveLargeBlocksBackWhenFreed();
    MainWindowOptions options;
    options.shop = ShopSetup{.hosts = config_.hosts,
                             .settingsDirectory = config_.settingsDirectory,
                             .requestOptions = config_.requestOptions,
                             .exchangesOnUiThread = config_.exchangesOnUiThread,
                             .certificatePolicy = trustAuthorityFile(config_.trustedAuthorityFile),
                             .pauseScale = config_.pauseScale,
                             .clock = config_.clock,
                             .journal = journal_.get(),
                             .log = log_.get()};
    options.logDirectory = config_.logDirectory;
    options.versions = config_.versions;
    options.offerAutostart = config_.offerAutostart;
    // Without a given ending, the event loop is asked to end with code 0.
    options.endProcess =
        config_.endProcess ? config_.endProcess : [] { QCoreApplication::exit(0); };
    window_ = std::make_unique<MainWindow>(std::move(options));
    // An open history shows each attempt as it is recorded.
    journal_->whenRecorded([window = window_.get()] {
        if (HistoryWindow* history = window->historyWindow(); history && history->isVisible())
            history->refresh();
    });
}

DesktopProgram::~DesktopProgram() {
    // Ended without the program's own end (a test, the application's exit):
    // the same order, once.
    endProgram(window_->program());
    // The window and its shops go before the journal and the log they write to.
    window_.reset();
}

void DesktopProgram::start() {
    // Hidden only where a tray can bring the window back.
    const bool hidden = config_.startHidden && QSystemTrayIcon::isSystemTrayAvailable();
    if (!hidden)
        window_->show();
    window_->start(hidden);
}

CertificatePolicy trustAuthorityFile(const std::string& caFile) {
    if (caFile.empty())
        return nullptr;
    // The file name is held by value; each check copies the chain to DER bytes and hands them to
    // chainIssuedBy with the host.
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
    // Closing the window does not end the event loop; the program ends through endProcess or a
    // quit.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(QStringLiteral("io.github.tesmira.Tesmira"));
    installQtTranslations(QLocale::system());
    // Called only now, after translations are in place, since the configuration may need the
    // application.
    DesktopConfig config = configure();
    std::unique_ptr<SingleInstance> instance;
    if (!config.singleInstanceName.empty()) {
        instance =
            std::make_unique<SingleInstance>(QString::fromStdString(config.singleInstanceName));
        if (!instance->isFirst()) {
            // A second copy wakes the first and ends with 0, before any journal or log is opened.
            instance->askFirstToShow();
            return 0;
        }
    }
    // Lives on the stack until exec returns; its destructor then ends the program.
    DesktopProgram desktop(std::move(config));
    if (instance) {
        // Connections with the window as context end when the window goes, so no lambda reaches a
        // destroyed program.
        QObject::connect(instance.get(), &SingleInstance::showRequested, &desktop.window(),
                         &MainWindow::bringToFront);
    }
    // The desktop's logout (the session manager quits the application) and a
    // SIGTERM end the program as its close button does.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &desktop.window(),
                     [&desktop] { quitProgram(desktop.program()); });
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::received, &desktop.window(),
                     [&desktop] { quitProgram(desktop.program()); });
    desktop.start();
    // Returns the code passed to QCoreApplication::exit, 0 by default.
    return QApplication::exec();
}

}  // namespace tesmira::ui
