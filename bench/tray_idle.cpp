#include "tray_idle.h"

#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "child_process.h"
#include "desktop_child.h"
#include "support/fixed_clock.h"
#include "support/resident_memory.h"
#include "support/temporary_directory.h"
#include "ui/desktop_program.h"

namespace tesmira::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a page given back to have its process gone and for the
// engine's own work after a load to end.
constexpr auto settleTime = std::chrono::seconds(3);

bool isHomePage(const QUrl& url) {
    return url.path() == QStringLiteral("/my_taobao.htm");
}

void sayMemory(const std::string& suffix) {
    const test::TreeMemory memory = test::processTreeMemory(getpid());
    say("unique" + suffix + " " + std::to_string(memory.uniqueKb));
    say("anonymous" + suffix + " " + std::to_string(memory.anonymousKb));
    say("processes" + suffix + " " + std::to_string(memory.processes));
    say("by-frame" + suffix + " " + std::to_string(memory.byFrame ? 1 : 0));
}

// Runs the measurement from the event loop, one step at a time: waits until
// `quiet` has held for the settle time, says the memory, then reloads
// `reloads` times (each done once `reloadDone` holds), says the processor
// time per reload and the memory after them.
class Measurement {
public:
    Measurement(std::function<bool()> ready, std::function<bool()> quiet,
                std::function<void()> reload, std::function<bool()> reloadDone, int reloads)
        : ready_(std::move(ready)),
          quiet_(std::move(quiet)),
          reload_(std::move(reload)),
          reloadDone_(std::move(reloadDone)),
          reloads_(reloads) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { step(); });
        poll_.start(20);
    }

private:
    enum class Stage { toReady, settleBefore, reloading, settleAfter };
    std::function<bool()> ready_, quiet_;
    std::function<void()> reload_;
    std::function<bool()> reloadDone_;
    int reloads_, done_ = 0;
    Stage stage_ = Stage::toReady;
    Clock::time_point quietSince_ = Clock::now();
    double cpuBefore_ = 0;
    QTimer poll_;

    bool settled() {
        if (!quiet_())
            quietSince_ = Clock::now();
        return Clock::now() - quietSince_ >= settleTime;
    }

    void step() {
        switch (stage_) {
            case Stage::toReady:
                if (ready_()) {
                    stage_ = Stage::settleBefore;
                    quietSince_ = Clock::now();
                }
                return;
            case Stage::settleBefore:
                if (!settled())
                    return;
                sayMemory("");
                cpuBefore_ = test::processTreeCpuSeconds(getpid());
                stage_ = Stage::reloading;
                reload_();
                return;
            case Stage::reloading:
                if (!reloadDone_())
                    return;
                if (++done_ < reloads_) {
                    reload_();
                    return;
                }
                say("cpu-us " +
                    std::to_string(static_cast<long>(
                        (test::processTreeCpuSeconds(getpid()) - cpuBefore_) * 1e6 / reloads_)));
                stage_ = Stage::settleAfter;
                quietSince_ = Clock::now();
                return;
            case Stage::settleAfter:
                if (!settled())
                    return;
                sayMemory("-after");
                poll_.stop();
                QCoreApplication::exit(0);
                return;
        }
    }
};

}  // namespace

int programInTheTray(int port, int httpPort, const std::string& caFile, int reloads, int shops) {
    test::TemporaryDirectory settings;
    const test::FixedClock clock(localTimeOf(2026, 12, 11, 9, 0, 0));
    ui::DesktopProgram program(configFor(port, httpPort, caFile, settings.path(), clock));
    ui::MainWindow& window = program.window();
    // Each shop's pane: its home page loads, and the state it rests in.
    struct Pane {
        QWebEnginePage* page;
        int homeLoads = 0, loadsBefore = 0;
        QWebEnginePage::LifecycleState resting = QWebEnginePage::LifecycleState::Active;
    };
    std::vector<std::unique_ptr<Pane>> panes;
    program.start();
    const auto watch = [&](ui::ShopView& shop, int number) {
        auto pane = std::make_unique<Pane>();
        pane->page = shop.loginBrowserView().page();
        QObject::connect(pane->page, &QWebEnginePage::loadFinished, [pane = pane.get()](bool ok) {
            if (ok && isHomePage(pane->page->url()))
                ++pane->homeLoads;
        });
        logInOnceTheFormShows(
            shop.loginBrowserView(), [] {}, number);
        panes.push_back(std::move(pane));
    };
    const auto quiet = [&] {
        for (int i = 0; i < window.shopCount(); ++i)
            if (!window.shopView(i).handlers().idle() || panes[i]->page->isLoading())
                return false;
        return true;
    };
    const auto started = [&](int i) {
        return !program.shop(i).state.accountName.empty() &&
               window.shopView(i).refreshTimer().interval() != 0;
    };
    Measurement measurement(
        [&] {
            // The lists are in and the timers run: the session has started;
            // then the next shop is added, until every one has.
            if (!started(window.shopCount() - 1) || !quiet())
                return false;
            if (window.shopCount() < shops) {
                watch(window.addShop(), window.shopCount());
                return false;
            }
            // Where a notification area runs, the minimize button does this.
            window.setWindowVisible(false);
            return true;
        },
        quiet,
        [&] {
            // Whatever state a page rests in while hidden, a reload has ended
            // when it rests so again with the home page read.
            for (int i = 0; i < window.shopCount(); ++i) {
                panes[i]->resting = panes[i]->page->lifecycleState();
                panes[i]->loadsBefore = panes[i]->homeLoads;
                window.shopView(i).refreshTimer().tickNow();
            }
        },
        [&] {
            for (const auto& pane : panes)
                if (pane->homeLoads <= pane->loadsBefore ||
                    pane->page->lifecycleState() != pane->resting)
                    return false;
            return quiet();
        },
        reloads);
    watch(window.shownShop(), 0);
    return QApplication::exec();
}

int bareViewHoldingThePage(const QString& address, const std::string& caFile, int reloads) {
    QWebEngineProfile profile;
    profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    QWebEnginePage page(&profile);
    acceptTheMarketplacesCertificates(page, caFile);
    QWebEngineView view;
    view.setPage(&page);
    view.resize(1200, 1080);
    view.show();
    logInOnceTheFormShows(view, [] {});
    int homeLoads = 0;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) {
        if (ok && isHomePage(page.url()))
            ++homeLoads;
    });
    int loadsBefore = 0;
    Measurement measurement(
        [&] {
            if (homeLoads == 0)
                return false;
            // Held, as the program's pane holds it behind the lists.
            view.hide();
            return true;
        },
        [&] { return !page.isLoading(); },
        [&] {
            loadsBefore = homeLoads;
            page.triggerAction(QWebEnginePage::Reload);
        },
        [&] { return homeLoads > loadsBefore && !page.isLoading(); }, reloads);
    view.setUrl(QUrl(address));
    const int code = QApplication::exec();
    view.setPage(nullptr);
    return code;
}

}  // namespace tesmira::bench
