// How late the window's event loop runs while the program waits for a
// marketplace that answers every request in 200 ms: the longest interval
// between two runs of a 16 ms probe timer (a) during a session start with
// 1,000 orders and (b) during a tick that rates 30 due orders. Each is
// measured with the exchanges held on the UI thread (the reference: the
// window frozen for as long as a handler waits) and with them waiting on a
// worker thread, in the same run, each in a process of its own. A second
// reference is the same window left idle for a while after the start: what
// the loop's own paints (the browser pane's, drawn by software on a machine
// without a GPU) cost when the program does nothing at all. Then (c) a tick
// of five shops logged in side by side, each rating its own due orders at
// once, against the same window idle: at most one frame (16 ms) more.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"
#include "demo_scenario.h"
#include "desktop_child.h"
#include "marketplace.h"
#include "support/fixed_clock.h"
#include "support/temporary_directory.h"
#include "ui/desktop_program.h"

namespace {

using namespace tesmira::bench;

constexpr double latency = 0.2;  // seconds, every request
constexpr int dueOrders = 30;
constexpr int shopsAtOnce = 5;
constexpr int idleMs = 10000;
const tesmira::LocalTime marketplaceNow = tesmira::localTimeOf(2026, 12, 11, 9, 0, 0);

// Keeps the longest interval between two runs of a 16 ms timer while armed.
class Probe {
public:
    Probe() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            if (armed_)
                longest_ = std::max(longest_, now - last_);
            last_ = now;
            ++runs_;
        });
        clock_.start();
        timer_.start(16);
    }
    void arm() { armed_ = true; }
    // Disarms after the next run, so that a wait reaching past the end
    // counts; the longest interval since it was armed.
    qint64 disarm() {
        QEventLoop loop;
        const int runs = runs_;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (runs_ > runs)
                loop.quit();
        });
        check.start(1);
        loop.exec();
        armed_ = false;
        return std::exchange(longest_, 0);
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
    int runs_ = 0;
    bool armed_ = false;
};

// Runs the event loop until `done` holds.
void waitUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    loop.exec();
}

// How many rows of the list have their deal time.
int rowsLookedUp(QTreeWidget& pending) {
    int filled = 0;
    for (int row = 0; row < pending.topLevelItemCount(); ++row)
        filled += !pending.topLevelItem(row)->text(2).isEmpty();
    return filled;
}

// A double click on the list's last row while the deadline lookup reads the
// first: how long until that order is rated, beside how long one step of the
// lookup (a pause and an exchange) takes.
void clickDuringTheLookup(tesmira::ui::DesktopProgram& program) {
    QTreeWidget& pending = program.window().shownShop().pendingListView();
    waitUntil([&] { return rowsLookedUp(pending) >= 5; });
    QElapsedTimer clock;
    clock.start();
    const int before = rowsLookedUp(pending);
    waitUntil([&] { return rowsLookedUp(pending) >= before + 10; });
    const double step = clock.elapsed() / 10.0;

    QTreeWidgetItem* last = pending.topLevelItem(pending.topLevelItemCount() - 1);
    const QString order = last->text(0);
    const int rowsLeft = pending.topLevelItemCount() - rowsLookedUp(pending);
    clock.restart();
    emit pending.itemDoubleClicked(last, 0);
    waitUntil([&] { return pending.findItems(order, Qt::MatchExactly, 0).isEmpty(); });
    say("click " + std::to_string(clock.elapsed()));
    say("step " + std::to_string(static_cast<long>(step)));
    say("left " + std::to_string(rowsLeft));
}

// --- the measured process: the whole program, logged in through its pane ---

// Five shops logged in one after the other, each added as "添加店铺" adds
// it; then the window idle, and a tick of every shop at once.
int measureShops(tesmira::ui::DesktopProgram& program, tesmira::test::FixedClock& clock,
                 Probe& probe) {
    tesmira::ui::MainWindow& window = program.window();
    logInOnceTheFormShows(window.shownShop().loginBrowserView(), [] {});
    QTimer listed;
    QObject::connect(&listed, &QTimer::timeout, [&] {
        tesmira::ui::ShopView& last = window.shopView(window.shopCount() - 1);
        if (last.shop().state.accountName.empty() || last.autoRateTimer().interval() == 0)
            return;
        if (window.shopCount() < shopsAtOnce) {
            const int next = window.shopCount();
            logInOnceTheFormShows(
                window.addShop().loginBrowserView(), [] {}, next);
            return;
        }
        listed.stop();
        window.showShop(0);
        probe.arm();
        QEventLoop idle;
        QTimer::singleShot(idleMs, &idle, &QEventLoop::quit);
        idle.exec();
        say("idle " + std::to_string(probe.disarm()));
        clock.advanceSeconds(3 * 86400);  // the orders' days left fall under the threshold
        probe.arm();
        for (int shop = 0; shop < window.shopCount(); ++shop)
            window.shopView(shop).autoRateTimer().tickNow();
        waitUntil([&] {
            for (int shop = 0; shop < window.shopCount(); ++shop) {
                tesmira::HandlerQueue& handlers = window.shopView(shop).handlers();
                if (!handlers.idle() || handlers.chains() != 0)
                    return false;
            }
            return true;
        });
        say("longest " + std::to_string(probe.disarm()));
        QCoreApplication::exit(0);
    });
    listed.start(50);
    return QApplication::exec();
}

int measure(const std::string& what, int port, int httpPort, const std::string& caFile, bool held) {
    tesmira::test::TemporaryDirectory settings;
    tesmira::test::FixedClock clock(marketplaceNow);
    tesmira::ui::DesktopConfig config = configFor(port, httpPort, caFile, settings.path(), clock);
    config.exchangesOnUiThread = held;
    tesmira::ui::DesktopProgram program(std::move(config));
    // The shop and its pane are made at the start; no load ends before the
    // event loop runs.
    program.start();
    Probe probe;
    if (what == "shops")
        return measureShops(program, clock, probe);
    if (what == "start")
        logInOnceTheFormShows(program.window().shownShop().loginBrowserView(),
                              [&] { probe.arm(); });
    else
        logInOnceTheFormShows(program.window().shownShop().loginBrowserView(), [] {});

    if (what == "click") {
        QTimer::singleShot(0, [&] {
            clickDuringTheLookup(program);
            QCoreApplication::exit(0);
        });
        return QApplication::exec();
    }

    QTimer listed;
    QObject::connect(&listed, &QTimer::timeout, [&] {
        if (!ordersListed(program))
            return;
        listed.stop();
        if (what == "start")
            say("longest " + std::to_string(probe.disarm()));
        probe.arm();
        QEventLoop idle;
        QTimer::singleShot(idleMs, &idle, &QEventLoop::quit);
        idle.exec();
        say("idle " + std::to_string(probe.disarm()));
        if (what == "tick") {
            clock.advanceSeconds(3 * 86400);  // the orders' days left fall under the threshold
            probe.arm();
            program.window().shownShop().autoRateTimer().tickNow();
            tesmira::HandlerQueue& handlers = program.window().shownShop().handlers();
            waitUntil([&] { return handlers.idle() && handlers.chains() == 0; });
            say("longest " + std::to_string(probe.disarm()));
        }
        QCoreApplication::exit(0);
    });
    listed.start(50);
    return QApplication::exec();
}

// --- the driver ---------------------------------------------------------------

marketsim::Scenario slowMarketplace(marketsim::Scenario scenario) {
    scenario.now = [] { return marketplaceNow; };
    for (int endpoint = 0; endpoint <= static_cast<int>(marketsim::Endpoint::other); ++endpoint)
        scenario.faults.push_back(
            {static_cast<marketsim::Endpoint>(endpoint), marketsim::FaultKind::stall});
    scenario.stallSeconds = latency;
    return scenario;
}

struct Measured {
    long longestMs = -1, idleMs = -1;
    std::size_t rated = 0;
    long clickMs = -1, stepMs = -1, rowsLeft = -1;
};

Measured run(const char* self, const std::string& what, bool held) {
    marketsim::Scenario scenario =
        what == "start" || what == "click" ? marketsim::demoScenario(1000) : marketsim::Scenario();
    if (what == "tick") {  // eight days old: due once three more days pass
        scenario.orders = marketsim::Scenario::sampleOrders(dueOrders, 8, 0);
        for (marketsim::SeedOrder& order : scenario.orders)
            order.buyerRated = false;  // all in the list the tick rates
    }
    if (what == "shops") {  // each shop's share of the due orders, its own
        scenario.backendThreads = 256;
        for (int shop = 0; shop < shopsAtOnce; ++shop) {
            if (shop > 0)
                scenario.moreShops.push_back(marketsim::shopAccount(shop));
            for (marketsim::SeedOrder& order :
                 marketsim::Scenario::sampleOrders(dueOrders / shopsAtOnce, 8, 0, shop)) {
                order.buyerRated = false;
                scenario.orders.push_back(order);
            }
        }
    }
    marketsim::Marketplace marketplace(slowMarketplace(std::move(scenario)));
    if (!marketplace.start())
        return {};
    Child child = spawnSelf(
        self, {what, std::to_string(marketplace.port()), std::to_string(marketplace.httpPort()),
               marketplace.caFile(), held ? "held" : "off"});
    const std::vector<std::string> lines = linesOf(child, "ended", 3600);
    finish(child);
    return {valueOf(lines, "longest"), valueOf(lines, "idle"), marketplace.site().ratingCount(),
            valueOf(lines, "click"),   valueOf(lines, "step"), valueOf(lines, "left")};
}

void report(const char* self, const std::string& what, const std::string& label) {
    const Measured held = run(self, what, true);
    const Measured off = run(self, what, false);
    const std::string rated = what == "tick" ? ", rated " + std::to_string(held.rated) + " and " +
                                                   std::to_string(off.rated)
                                             : "";
    std::printf(
        "figure: event loop during %s at %.0f ms: held on the UI thread %ld ms, off it %ld ms "
        "(%.3fx; goal under 100 ms %s); the same window idle %ld ms%s\n",
        label.c_str(), latency * 1e3, held.longestMs, off.longestMs,
        held.longestMs > 0 ? static_cast<double>(off.longestMs) / held.longestMs : -1.0,
        off.longestMs >= 0 && off.longestMs < 100 ? "met" : "NOT met", off.idleMs, rated.c_str());
    std::fflush(stdout);
}

// A tick of five shops at once, against the same window idle.
void reportShops(const char* self) {
    const Measured off = run(self, "shops", false);
    const bool met = off.longestMs >= 0 && off.idleMs >= 0 && off.longestMs <= off.idleMs + 16;
    std::printf(
        "figure: event loop during a tick of %d shops at once, %d due orders in all, at %.0f ms "
        "an answer: %ld ms; the same window idle %ld ms: %.2fx (goal the idle figure plus one "
        "frame, 16 ms, %s); rated %zu\n",
        shopsAtOnce, dueOrders, latency * 1e3, off.longestMs, off.idleMs,
        off.idleMs > 0 ? static_cast<double>(off.longestMs) / off.idleMs : -1.0,
        met ? "met" : "NOT met", off.rated);
    std::fflush(stdout);
}

// The double click during the lookup, against its reference: one pause and
// two exchanges (the rating form and its post), each measured in this run.
void reportClick(const char* self) {
    const Measured off = run(self, "click", false);
    const double reference = off.stepMs + 2 * latency * 1e3;
    std::printf(
        "figure: a double click during a 1000-order deadline lookup, at %.0f ms an answer: "
        "rated in %ld ms; one pause and two exchanges take %.0f ms (one lookup step %ld ms), "
        "%.2fx; the rest of the lookup, %ld rows, would have taken some %ld ms\n",
        latency * 1e3, off.clickMs, reference, off.stepMs,
        reference > 0 ? off.clickMs / reference : -1.0, off.rowsLeft, off.rowsLeft * off.stepMs);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::strcmp(argv[1], "--child") == 0) {
        QApplication application(argc, argv);
        const int code = measure(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5],
                                 std::strcmp(argv[6], "held") == 0);
        say("ended");
        return code;
    }
    // One of the two alone when named.
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "start")
        report(argv[0], "start", "a session start with 1000 orders");
    if (only.empty() || only == "tick")
        report(argv[0], "tick", "a tick of 30 due orders");
    if (only.empty() || only == "click")
        reportClick(argv[0]);
    if (only.empty() || only == "shops")
        reportShops(argv[0]);
    return 0;
}
