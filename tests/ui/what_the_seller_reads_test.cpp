// What the seller reads, step by step, in the real windows against the
// simulated marketplace: the status bar, the tray's tip, the icon greyed or
// not, the balloons and the pane, in each situation a seller meets. At every
// step nothing claims what the facts deny (test::disagreement).

#include <QSystemTrayIcon>
#include <QTest>

#include "demo_scenario.h"
#include "desktop_session.h"
#include "ui/main_window.h"

namespace tesmira {

using marketsim::Endpoint;
using marketsim::FaultKind;

namespace {

constexpr int pageLoad = 60000;

const QString notLoggedIn = QStringLiteral("请登录卖家帐号，自动评价尚未开始。");
const QString lapsed = QStringLiteral("登录已失效，请重新登录卖家帐号，自动评价已暂停。");
const QString lapsedBalloon = QStringLiteral("登录已失效，请点击此处重新登录。");
const QString codeAsked = QStringLiteral("淘宝要求输入验证码，自动评价已暂停。");

QString unreadable(const QString& page) {
    return QStringLiteral("无法读取%1页面，淘宝页面可能已改变。").arg(page);
}

// What the seller should see after a step. A status ending in "…" is a
// beginning; the tip holds the state's line, which is the status unless a
// message stands there.
struct Sight {
    QString status;
    bool working = false;
    bool paneVisible = false;
    QString balloon = {};  // the one balloon the step brings; empty for none
    QString line = {};     // the state's line, where a message stands in the status bar
};

class Seller {
public:
    explicit Seller(test::DesktopSession& session) : session_(session) {}

    ui::MainWindow& window() { return session_.window(); }

    // Settles, then compares what shows with `sight`, and with the facts.
    void sees(const char* step, const Sight& sight) {
        QVERIFY2(session_.settle(), step);
        const QString status = session_.status();
        const bool prefix = sight.status.endsWith(QStringLiteral("…"));
        const QString expected = prefix ? sight.status.chopped(1) : sight.status;
        QVERIFY2(prefix ? status.startsWith(expected) : status == expected,
                 qPrintable(QStringLiteral("%1: the status bar says '%2'").arg(step, status)));
        const QString line = sight.line.isEmpty() ? status : sight.line;
        const QString tip = window().trayIcon().icon().toolTip();
        QVERIFY2(tip.contains(prefix && sight.line.isEmpty() ? status : line),
                 qPrintable(QStringLiteral("%1: the tip says '%2'").arg(step, tip)));
        QVERIFY2(window().trayIcon().working() == sight.working, step);
        QVERIFY2(window().shownShop().loginBrowserView().isVisible() == sight.paneVisible, step);
        const int balloons = window().trayIcon().balloonsShown;
        QVERIFY2(balloons == balloonsSeen_ + (sight.balloon.isEmpty() ? 0 : 1),
                 qPrintable(QStringLiteral("%1: %2 balloons, the last '%3'")
                                .arg(step)
                                .arg(balloons - balloonsSeen_)
                                .arg(window().trayIcon().lastBalloonText)));
        if (!sight.balloon.isEmpty())
            QVERIFY2(window().trayIcon().lastBalloonText == sight.balloon, step);
        balloonsSeen_ = balloons;
        const QString wrong = test::disagreement(session_);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(step, wrong)));
    }

    // Waits until the status bar says `status` (or begins so, ending in "…").
    bool awaits(const QString& status) {
        const bool prefix = status.endsWith(QStringLiteral("…"));
        const QString expected = prefix ? status.chopped(1) : status;
        const bool seen = QTest::qWaitFor(
            [&] {
                return prefix ? session_.status().startsWith(expected)
                              : session_.status() == expected;
            },
            pageLoad);
        if (!seen)
            qWarning("waited for '%s'; the status bar says '%s'", qPrintable(status),
                     qPrintable(session_.status()));
        return seen;
    }

    // Lets the resync fall due, at most `times` times, until the status bar
    // says `status`: an order's page is named at the third miss for it.
    bool resyncsUntil(const QString& status, int times = 3) {
        for (int tick = 0; tick < times && session_.status() != status; ++tick) {
            window().shownShop().resyncTimer().tickNow();
            if (!session_.settle())
                return false;
        }
        return awaits(status);
    }

    bool logsIn() {
        if (!session_.awaitLoginForm(pageLoad))
            return false;
        session_.logInThroughThePane();
        return awaits(QStringLiteral("自动评价运行中…"));
    }

    void setFaults(std::vector<marketsim::FaultRule> faults) {
        session_.marketplace->site().configure(
            [&](marketsim::Scenario& s) { s.faults = std::move(faults); });
    }

private:
    test::DesktopSession& session_;
    int balloonsSeen_ = 0;
};

const QString running = QStringLiteral("自动评价运行中…");

enum class Reading { login, tick, resyncs };

}  // namespace

class WhatTheSellerReads : public QObject {
    Q_OBJECT

private slots:
    // The marketplace out of reach at start: the pane says why and tries
    // again on its schedule, from the first failure's time; no login is
    // claimed until the seller has made one.
    void aMarketplaceOutOfReachAtStartThenALogin() {
        test::DesktopSession session(marketsim::demoScenario(5), {.marketplaceUp = false});
        Seller seller(session);
        ui::MainWindow& window = seller.window();
        QTRY_COMPARE_WITH_TIMEOUT(window.shownShop().paneRetryTimer().interval(), 10000, pageLoad);
        seller.sees("unreachable at start",
                    {QStringLiteral("无法连接淘宝：连接被拒绝（自 09:00 起），下次重试 09:00"),
                     false, true});
        // Each try fails in its turn, and the next one comes later.
        const tesmira::Activity& activity = window.shownShop().shop().state.activity;
        for (const int next : {30000, 60000}) {
            const int failures = activity.paneRetries;
            window.shownShop().paneRetryTimer().tickNow();
            QTRY_COMPARE_WITH_TIMEOUT(activity.paneRetries, failures + 1, pageLoad);
            QCOMPARE(window.shownShop().paneRetryTimer().interval(), next);
        }
        seller.sees("past two retries",
                    {QStringLiteral("无法连接淘宝：连接被拒绝（自 09:00 起），下次重试 09:01"),
                     false, true});
        QVERIFY(!window.shownShop().pendingListView().isVisible());
        // The retry page, once the pane has drawn it in place of the failed load.
        QTRY_VERIFY_WITH_TIMEOUT(test::runScript(window.shownShop().loginBrowserView(),
                                                 QStringLiteral("document.body.innerText"))
                                     .toString()
                                     .contains(QStringLiteral("重试")),
                                 pageLoad);

        QVERIFY(session.marketplace->start(session.port, session.httpPort));
        window.shownShop().paneRetryTimer().tickNow();
        QVERIFY(session.awaitLoginForm(pageLoad));
        seller.sees("the marketplace up", {notLoggedIn, false, true});
        session.logInThroughThePane();
        QVERIFY(seller.awaits(running));
        seller.sees(
            "logged in",
            {QStringLiteral("自动评价运行中：上次读取 09:00，下次读取 09:30，今日已评价 0 个"),
             true, false});
    }

    // A page the marketplace changed, met at the first reading: the state
    // names it, one balloon says so, and the icon is greyed.
    void aChangedPageAtTheFirstReading_data() {
        QTest::addColumn<int>("endpoint");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("page");
        // How the reading that meets the page comes: at the login, by a tick
        // of the automatic rating, or at the resyncs (an order's page is
        // named at the third miss for that order).
        QTest::addColumn<int>("reading");
        QTest::addColumn<bool>("paneVisible");
        const auto row = [](const char* name, Endpoint endpoint, FaultKind kind, const char* page,
                            Reading reading, bool paneVisible) {
            QTest::newRow(name) << static_cast<int>(endpoint) << static_cast<int>(kind)
                                << QString::fromUtf8(page) << static_cast<int>(reading)
                                << paneVisible;
        };
        // The home page without its profile is no login: the pane stays.
        row("profile", Endpoint::homePage, FaultKind::changedProfile, "淘宝首页", Reading::login,
            true);
        row("sold-orders", Endpoint::soldOrdersQuery, FaultKind::withoutFragment, "已卖出订单",
            Reading::login, false);
        row("order-detail", Endpoint::orderDetail, FaultKind::withoutFragment, "订单详情",
            Reading::resyncs, false);
        row("rate-form", Endpoint::rateForm, FaultKind::withoutFragment, "评价表单", Reading::tick,
            false);
        row("rate-answer", Endpoint::ratePost, FaultKind::withoutFragment, "评价结果",
            Reading::tick, false);
    }
    void aChangedPageAtTheFirstReading() {
        QFETCH(int, endpoint);
        QFETCH(int, kind);
        QFETCH(QString, page);
        QFETCH(int, reading);
        QFETCH(bool, paneVisible);
        marketsim::Scenario scenario = marketsim::demoScenario(36);
        scenario.faults = {{static_cast<Endpoint>(endpoint), static_cast<FaultKind>(kind)}};
        test::DesktopSession session(std::move(scenario));
        Seller seller(session);
        QVERIFY(session.awaitLoginForm(pageLoad));
        seller.sees("before the login", {notLoggedIn, false, true});
        session.logInThroughThePane();
        ui::MainWindow& window = seller.window();
        switch (static_cast<Reading>(reading)) {
            case Reading::login:
                break;
            case Reading::tick:
                QVERIFY(seller.awaits(running));
                window.shownShop().autoRateTimer().tickNow();
                break;
            case Reading::resyncs:
                QVERIFY(seller.awaits(QStringLiteral("订单尚未读取完成，下次读取 09:01")));
                seller.sees("the first reading ended early",
                            {QStringLiteral("订单尚未读取完成，下次读取 09:01"), false, false});
                QVERIFY(seller.resyncsUntil(unreadable(page)));
                break;
        }
        QVERIFY(seller.awaits(unreadable(page)));
        seller.sees("the page named", {unreadable(page), false, paneVisible, unreadable(page)});
    }

    // The same pages changed while the program runs, each met at the reading
    // that needs it, then served whole again.
    void aChangedPageWhileRunning() {
        test::DesktopSession session(marketsim::demoScenario(36));
        Seller seller(session);
        ui::MainWindow& window = seller.window();
        QVERIFY(seller.logsIn());
        seller.sees("logged in", {running, true, false});
        const int listed = window.shownShop().pendingListView().topLevelItemCount();

        // The sold orders at a resync: a failed reading, the lists as they were.
        seller.setFaults({{Endpoint::soldOrdersQuery, FaultKind::withoutFragment}});
        window.shownShop().resyncTimer().tickNow();
        QVERIFY(seller.awaits(unreadable(QStringLiteral("已卖出订单"))));
        seller.sees("sold orders unreadable at a resync",
                    {unreadable(QStringLiteral("已卖出订单")), false, false,
                     unreadable(QStringLiteral("已卖出订单"))});
        QCOMPARE(window.shownShop().pendingListView().topLevelItemCount(), listed);
        QCOMPARE(window.shownShop().resyncTimer().interval(), 60000);
        seller.setFaults({});
        window.shownShop().resyncTimer().tickNow();
        QVERIFY(seller.awaits(running));
        seller.sees("read again", {running, true, false});

        // The home page at the refresh: the session needs nothing of it.
        seller.setFaults({{Endpoint::homePage, FaultKind::changedProfile}});
        window.shownShop().refreshTimer().tickNow();
        seller.sees("the refresh over a changed home page", {running, true, false});

        // An order's detail page, for a new sale.
        marketsim::SeedOrder sale;
        sale.orderId = "3300000000000001";
        sale.dealSecondsAgo = 3600;
        session.marketplace->site().configure([&](marketsim::Scenario& s) {
            s.orders.push_back(sale);
            s.faults = {{Endpoint::orderDetail, FaultKind::withoutFragment}};
        });
        QVERIFY(seller.resyncsUntil(unreadable(QStringLiteral("订单详情"))));
        seller.sees("an order's detail unreadable",
                    {unreadable(QStringLiteral("订单详情")), false, false,
                     unreadable(QStringLiteral("订单详情"))});
        seller.setFaults({});
        window.shownShop().resyncTimer().tickNow();
        QVERIFY(seller.awaits(running));
        seller.sees("the detail read again", {running, true, false});

        // The rating answer without its success text: the ratings were taken.
        seller.setFaults({{Endpoint::ratePost, FaultKind::withoutFragment}});
        window.shownShop().autoRateTimer().tickNow();
        QVERIFY(seller.awaits(unreadable(QStringLiteral("评价结果"))));
        seller.sees("rating answers unreadable", {unreadable(QStringLiteral("评价结果")), false,
                                                  false, unreadable(QStringLiteral("评价结果"))});
        seller.setFaults({});
        session.clock.advanceSeconds(2 * 86400);  // more orders fall due
        window.shownShop().autoRateTimer().tickNow();
        QVERIFY(seller.awaits(QStringLiteral("已自动评价…")));
        seller.sees(
            "a rating answered whole again",
            {QStringLiteral("已自动评价…"), true, false, {}, QStringLiteral("自动评价运行中")});

        // The rating form.
        seller.setFaults({{Endpoint::rateForm, FaultKind::withoutFragment}});
        session.clock.advanceSeconds(86400);
        window.shownShop().autoRateTimer().tickNow();
        QVERIFY(seller.awaits(unreadable(QStringLiteral("评价表单"))));
        seller.sees("rating forms unreadable", {unreadable(QStringLiteral("评价表单")), false,
                                                false, unreadable(QStringLiteral("评价表单"))});
    }

    // The session's own states: paused, a tick with failures, a lapse while
    // the window shows and while it is hidden, a code asked.
    void theSessionsStates() {
        test::DesktopSession session(marketsim::demoScenario(36));
        Seller seller(session);
        ui::MainWindow& window = seller.window();
        QVERIFY(seller.logsIn());
        seller.sees("logged in", {running, true, false});

        emit window.trayMenu().aboutToShow();
        window.pauseItem()->trigger();
        seller.sees("paused", {QStringLiteral("自动评价已暂停：上次读取 09:00…"), false, false});
        emit window.trayMenu().aboutToShow();
        window.pauseItem()->trigger();
        seller.sees("resumed", {running, true, false});

        // Failures that say nothing of a changed page: the marketplace's errors.
        seller.setFaults({{Endpoint::rateForm, FaultKind::serverError}});
        window.shownShop().autoRateTimer().tickNow();
        QVERIFY(seller.awaits(QStringLiteral("已自动评价 0 个订单（09:00），…")));
        seller.sees("a tick whose ratings were not confirmed",
                    {QStringLiteral("已自动评价 0 个订单（09:00），…"),
                     true,
                     false,
                     {},
                     QStringLiteral("自动评价运行中：上次读取 09:00")});
        QVERIFY(session.status().endsWith(QStringLiteral("个未确认")));
        seller.setFaults({});

        session.marketplace->site().expireSessions();
        window.shownShop().refreshTimer().tickNow();
        QVERIFY(seller.awaits(lapsed));
        QTRY_VERIFY_WITH_TIMEOUT(window.shownShop().loginBrowserView().isVisible(), pageLoad);
        seller.sees("a lapse while the window shows", {lapsed, false, true, lapsedBalloon});
        QVERIFY(seller.logsIn());
        seller.sees("logged in again", {running, true, false});

        window.setWindowVisible(false);  // in the tray, as the minimize button puts it
        session.marketplace->site().expireSessions();
        window.shownShop().resyncTimer().tickNow();
        QVERIFY(seller.awaits(lapsed));
        seller.sees("a lapse while hidden", {lapsed, false, false, lapsedBalloon});
        emit window.trayIcon().icon().messageClicked();
        QVERIFY(session.awaitLoginForm(pageLoad));
        seller.sees("back from the tray", {lapsed, false, true});
        QVERIFY(seller.logsIn());
        seller.sees("logged in once more", {running, true, false});

        session.marketplace->site().askForVerification();
        window.shownShop().resyncTimer().tickNow();
        QVERIFY(seller.awaits(codeAsked));
        QTRY_VERIFY_WITH_TIMEOUT(window.shownShop().loginBrowserView().isVisible(), pageLoad);
        seller.sees("a code asked", {codeAsked, false, true, QStringLiteral("请填入验证码！")});
        test::runScript(window.shownShop().loginBrowserView(),
                        QStringLiteral("document.getElementById('J_CheckCode').value = '8421';"
                                       "document.getElementById('J_CheckSubmit').click(); true;"));
        QVERIFY(seller.awaits(running));
        seller.sees("the code given", {running, true, false});
    }
};

}  // namespace tesmira

QTEST_MAIN(tesmira::WhatTheSellerReads)
#include "what_the_seller_reads_test.moc"
