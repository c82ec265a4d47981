// The desktop program's figures, each against a reference measured in the
// same run:
//  - start-up: process start to the login page loaded in the pane, against a
//    bare QWebEngineView process loading the same page;
//  - memory: resident memory after login with 10 and with 10,000 orders;
//  - the longest the UI thread is kept busy by the program's own work (the
//    time spent waiting for the marketplace taken out) during a session start
//    with 1,000 orders;
//  - hidden in the tray after login: the unique and the anonymous memory of
//    the whole process tree (the browser engine's processes included),
//    against a bare QWebEngineView holding the same page; the same after 500
//    refresh reloads, against the figure before them; and the processor time
//    of one refresh reload, against the bare view's reload of the page;
//  - the same with 2 and 5 shops logged in side by side: what each added
//    shop costs, against the bare view.
// `tesmira_desktop_bench tray [RELOADS]` prints the tray's figures alone.
// The driver runs the simulated marketplace and starts itself again as the
// measured process, so that each measurement has a process of its own.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "demo_scenario.h"
#include "desktop_child.h"
#include "marketplace.h"
#include "support/fixed_clock.h"
#include "support/resident_memory.h"
#include "support/temporary_directory.h"
#include "tray_idle.h"
#include "ui/desktop_program.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace tesmira::bench;

// --- the measured processes ----------------------------------------------

int bareView(const QString& address, const std::string& caFile) {
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    acceptTheMarketplacesCertificates(page, caFile);
    QWebEngineView view;
    view.setPage(&page);
    view.resize(1200, 1080);
    view.show();
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) {
        if (ok && isLoginPage(page.url())) {
            say("loaded");
            QCoreApplication::exit(0);
        }
    });
    view.setUrl(QUrl(address));
    const int code = QApplication::exec();
    view.setPage(nullptr);
    return code;
}

int programStart(int port, int httpPort, const std::string& caFile) {
    tesmira::test::TemporaryDirectory settings;
    tesmira::ui::DesktopProgram program(
        configFor(port, httpPort, caFile, settings.path(), tesmira::systemClock()));
    // The shop and its pane are made at the start; its load ends no sooner
    // than the event loop runs.
    program.start();
    QWebEngineView& pane = program.window().shownShop().loginBrowserView();
    QObject::connect(pane.page(), &QWebEnginePage::loadFinished, [&](bool ok) {
        if (ok && isLoginPage(pane.url())) {
            say("loaded");
            QCoreApplication::exit(0);
        }
    });
    return QApplication::exec();
}

// Logs in through the pane and reports, once the lists and deadlines are in,
// the resident memory and the longest busy stretch of the UI thread.
int session(int port, int httpPort, const std::string& caFile) {
    tesmira::test::TemporaryDirectory settings;
    const tesmira::test::FixedClock clock(tesmira::localTimeOf(2026, 12, 11, 9, 0, 0));
    tesmira::ui::DesktopProgram program(configFor(port, httpPort, caFile, settings.path(), clock));
    program.start();
    bool loggingIn = false;
    logInOnceTheFormShows(program.window().shownShop().loginBrowserView(),
                          [&] { loggingIn = true; });

    // A busy stretch runs from the moment the event loop wakes to the moment
    // it next waits; the marketplace's answer times within it are taken out.
    auto awakeAt = Clock::now();
    std::chrono::microseconds waitAtAwake{0}, longest{0};
    const auto networkWait = [&] {
        const auto& request = program.shop().state.httpRequest;
        return request ? request->networkWait() : std::chrono::microseconds{0};
    };
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] {
        awakeAt = Clock::now();
        waitAtAwake = networkWait();
    });
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
        if (!loggingIn)
            return;
        const auto busy =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - awakeAt) -
            (networkWait() - waitAtAwake);
        longest = std::max(longest, busy);
    });

    const auto started = Clock::now();
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (!ordersListed(program))
            return;
        done.stop();
        say("rows " +
            std::to_string(program.window().shownShop().pendingListView().topLevelItemCount() +
                           program.window().shownShop().ratedListView().topLevelItemCount()));
        say("rss " + std::to_string(tesmira::test::residentKilobytes()));
        say("longest " + std::to_string(longest.count()));
        say("network " + std::to_string(networkWait().count()));
        say("seconds " +
            std::to_string(std::chrono::duration<double>(Clock::now() - started).count()));
        QCoreApplication::exit(0);
    });
    done.start(50);
    return QApplication::exec();
}

// --- the driver ---------------------------------------------------------------

double startupSeconds(const char* self, std::vector<std::string> arguments) {
    const auto started = Clock::now();
    Child child = spawnSelf(self, std::move(arguments));
    const std::vector<std::string> lines = linesOf(child, "loaded", 120);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    finish(child);
    return !lines.empty() && lines.back() == "loaded" ? seconds : -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

struct SessionFigures {
    long rows = -1, rssKb = -1, longestUs = -1;
    double seconds = -1;
};

SessionFigures runSession(const char* self, int orders) {
    marketsim::Marketplace marketplace(marketsim::demoScenario(orders));
    if (!marketplace.start())
        return {};
    Child child = spawnSelf(self, {"session", std::to_string(marketplace.port()),
                                   std::to_string(marketplace.httpPort()), marketplace.caFile()});
    const std::vector<std::string> lines = linesOf(child, "ended", 1200);
    finish(child);
    SessionFigures figures;
    figures.rows = valueOf(lines, "rows");
    figures.rssKb = valueOf(lines, "rss");
    figures.longestUs = valueOf(lines, "longest");
    for (const std::string& line : lines)
        if (line.rfind("seconds ", 0) == 0)
            figures.seconds = std::atof(line.c_str() + 8);
    return figures;
}

struct TrayFigures {
    long uniqueKb = -1, anonymousKb = -1, processes = -1, cpuUs = -1;
    long uniqueAfterKb = -1, anonymousAfterKb = -1;
    bool byFrame = false;
};

TrayFigures runHeld(const char* self, std::vector<std::string> arguments) {
    Child child = spawnSelf(self, std::move(arguments));
    const std::vector<std::string> lines = linesOf(child, "ended", 3600);
    finish(child);
    TrayFigures figures;
    figures.uniqueKb = valueOf(lines, "unique");
    figures.anonymousKb = valueOf(lines, "anonymous");
    figures.processes = valueOf(lines, "processes");
    figures.byFrame = valueOf(lines, "by-frame") == 1;
    figures.cpuUs = valueOf(lines, "cpu-us");
    figures.uniqueAfterKb = valueOf(lines, "unique-after");
    figures.anonymousAfterKb = valueOf(lines, "anonymous-after");
    return figures;
}

double ratio(long ours, long reference) {
    return reference > 0 ? static_cast<double>(ours) / static_cast<double>(reference) : -1;
}

void trayFigures(const char* self, int reloads = 500) {
    const int bareReloads = std::min(reloads, 50);
    marketsim::Scenario scenario = marketsim::demoScenario(20, 5);
    scenario.backendThreads = 256;  // five shops' connections kept alive at once
    marketsim::Marketplace marketplace(std::move(scenario));
    if (!marketplace.start()) {
        std::fprintf(stderr, "the simulated marketplace does not start\n");
        return;
    }
    const TrayFigures bare =
        runHeld(self, {"bare-held", "https://" + marketplace.hosts().homeHost + "/my_taobao.htm",
                       marketplace.caFile(), std::to_string(bareReloads)});
    const auto inTheTray = [&](int shops) {
        return runHeld(self, {"tray", std::to_string(marketplace.port()),
                              std::to_string(marketplace.httpPort()), marketplace.caFile(),
                              std::to_string(reloads), std::to_string(shops)});
    };
    const TrayFigures ours = inTheTray(1);
    // Shared pages count once only where the frames can be read.
    const char* counted = ours.byFrame && bare.byFrame
                              ? "pages counted once by physical frame"
                              : "private pages summed, a page two processes share counted "
                                "nowhere: run as root to count by frame";
    std::printf(
        "figure: hidden in the tray after login, the whole process tree: %.1f MB unique, "
        "%.1f MB anonymous (%ld processes); a bare QWebEngineView holding the same page "
        "%.1f MB, %.1f MB (%ld): %.2fx unique, %.2fx anonymous (%s)\n",
        ours.uniqueKb / 1024.0, ours.anonymousKb / 1024.0, ours.processes, bare.uniqueKb / 1024.0,
        bare.anonymousKb / 1024.0, bare.processes, ratio(ours.uniqueKb, bare.uniqueKb),
        ratio(ours.anonymousKb, bare.anonymousKb), counted);
    std::printf(
        "figure: hidden in the tray after %d refresh reloads: %.1f MB unique, %.1f MB "
        "anonymous: %.3fx and %.3fx the figures before them\n",
        reloads, ours.uniqueAfterKb / 1024.0, ours.anonymousAfterKb / 1024.0,
        ratio(ours.uniqueAfterKb, ours.uniqueKb), ratio(ours.anonymousAfterKb, ours.anonymousKb));
    std::printf(
        "figure: one refresh reload hidden in the tray: %.3f s of processor time for the "
        "whole process tree (mean of %d); a bare QWebEngineView's reload of the same page "
        "%.3f s (mean of %d): %.2fx\n",
        ours.cpuUs / 1e6, reloads, bare.cpuUs / 1e6, bareReloads, ratio(ours.cpuUs, bare.cpuUs));
    // Several shops, each with its own profile and pane: what each added
    // shop costs, against the bare view. The goal holds to anonymous memory;
    // the tree's unique pages leave out the library pages that any other
    // WebEngine program maps (this driver among them), so they are printed
    // beside it only.
    for (const int shops : {2, 5}) {
        const TrayFigures several = inTheTray(shops);
        const auto perShop = [&](long total, long one) {
            return ratio((total - one) / (shops - 1), bare.anonymousKb);
        };
        std::printf(
            "figure: %d shops hidden in the tray after login: %.1f MB anonymous (%ld "
            "processes), each shop added %.2fx a bare view, all %.2fx (goals 0.1x, and 1.2x "
            "for five); unique %.1f MB, beside it only\n",
            shops, several.anonymousKb / 1024.0, several.processes,
            perShop(several.anonymousKb, ours.anonymousKb),
            ratio(several.anonymousKb, bare.anonymousKb), several.uniqueKb / 1024.0);
        std::printf(
            "figure: %d shops after %d refresh reloads of each: %.1f MB anonymous, each shop "
            "added %.2fx a bare view, all %.2fx\n",
            shops, reloads, several.anonymousAfterKb / 1024.0,
            perShop(several.anonymousAfterKb, ours.anonymousAfterKb),
            ratio(several.anonymousAfterKb, bare.anonymousKb));
    }
}

int drive(const char* self) {
    {
        marketsim::Marketplace marketplace(marketsim::demoScenario(20));
        if (!marketplace.start()) {
            std::fprintf(stderr, "the simulated marketplace does not start\n");
            return 1;
        }
        const std::string start = "https://" + marketplace.hosts().homeHost + "/my_taobao.htm";
        std::vector<double> bare, program;
        for (int round = 0; round < 5; ++round) {
            bare.push_back(startupSeconds(self, {"bare", start, marketplace.caFile()}));
            program.push_back(startupSeconds(
                self, {"program", std::to_string(marketplace.port()),
                       std::to_string(marketplace.httpPort()), marketplace.caFile()}));
        }
        const double floor = median(bare), ours = median(program);
        std::printf(
            "figure: start-up to the login page in the pane: %.2f s, a bare "
            "QWebEngineView %.2f s: %.2fx the floor (median of 5)\n",
            ours, floor, ours / floor);
    }
    const SessionFigures ten = runSession(self, 10);
    const SessionFigures many = runSession(self, 10000);
    std::printf(
        "figure: resident memory after login: %ld kB with %ld orders listed, %ld kB with "
        "%ld: %.2fx (%.2f kB per order)\n",
        ten.rssKb, ten.rows, many.rssKb, many.rows,
        static_cast<double>(many.rssKb) / static_cast<double>(ten.rssKb),
        static_cast<double>(many.rssKb - ten.rssKb) /
            static_cast<double>(std::max(1L, many.rows - ten.rows)));
    const SessionFigures thousand = runSession(self, 1000);
    std::printf(
        "figure: session start with %ld orders: the UI thread's longest busy stretch of "
        "its own work %.1f ms (the whole start %.1f s)\n",
        thousand.rows, static_cast<double>(thousand.longestUs) / 1000.0, thousand.seconds);
    trayFigures(self);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        QApplication application(argc, argv);
        const std::string mode = argv[2];
        if (mode == "bare" && argc == 5)
            return bareView(QString::fromUtf8(argv[3]), argv[4]);
        if (mode == "program" && argc == 6)
            return programStart(std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
        if (mode == "bare-held" && argc == 6) {
            const int code = tesmira::bench::bareViewHoldingThePage(QString::fromUtf8(argv[3]),
                                                                    argv[4], std::atoi(argv[5]));
            say("ended");
            return code;
        }
        if (mode == "tray" && argc == 8) {
            const int code =
                tesmira::bench::programInTheTray(std::atoi(argv[3]), std::atoi(argv[4]), argv[5],
                                                 std::atoi(argv[6]), std::atoi(argv[7]));
            say("ended");
            return code;
        }
        if (mode == "session" && argc == 6) {
            const int code = session(std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
            say("ended");
            return code;
        }
        return 2;
    }
    // "tray [RELOADS]": the tray's figures alone.
    if (argc >= 2 && std::strcmp(argv[1], "tray") == 0) {
        trayFigures(argv[0], argc >= 3 ? std::atoi(argv[2]) : 500);
        return 0;
    }
    return drive(argv[0]);
}
