// The program never goes quiet: a marketplace it cannot reach at start is
// named in the pane with the cause and the next try, and the login page
// comes once the marketplace answers; a refresh of the running session
// leaves the state line, not a progress text that no longer holds.

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include "demo_scenario.h"
#include "desktop_session.h"
#include "ui/main_window.h"

namespace tesmira {

using test::isRunning;

namespace {

constexpr int pageLoad = 60000;

QString paneText(test::DesktopSession& session) {
    return test::runScript(session.window().shownShop().loginBrowserView(),
                           QStringLiteral("document.body ? document.body.innerText : ''"))
        .toString();
}

}  // namespace

class NeverSilent : public QObject {
    Q_OBJECT

private slots:
    void aMarketplaceUnreachableAtStartIsNamedAndTriedAgain() {
        test::DesktopSession session(marketsim::demoScenario(5), {.marketplaceUp = false});
        ui::MainWindow& window = session.window();
        QTRY_VERIFY_WITH_TIMEOUT(
            paneText(session).contains(QStringLiteral("无法连接淘宝：连接被拒绝")), pageLoad);
        QVERIFY(paneText(session).contains(QStringLiteral("自动重试")));
        QVERIFY(paneText(session).contains(QStringLiteral("重试")));
        QVERIFY(session.status().startsWith(
            QStringLiteral("无法连接淘宝：连接被拒绝（自 09:00 起），下次重试 09:00")));
        QCOMPARE(window.shownShop().paneRetryTimer().interval(), 10000);
        QVERIFY(!window.trayIcon().working());
        test::saveScreenshot(window, "unreachable-page.png");

        // Still closed: the next try waits longer.
        window.shownShop().paneRetryTimer().tickNow();
        QTRY_COMPARE_WITH_TIMEOUT(window.shownShop().paneRetryTimer().interval(), 30000, pageLoad);

        QVERIFY(session.marketplace->start(session.port, session.httpPort));
        window.shownShop().paneRetryTimer().tickNow();  // as the timer does when it falls due
        QVERIFY(session.awaitLoginForm(pageLoad));
        QCOMPARE(session.status(), QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
        QVERIFY(session.settle());
        QCOMPARE(window.shownShop().paneRetryTimer().interval(), 0);
        QCOMPARE(window.trayIcon().icon().toolTip(),
                 QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
    }

    // The demo's tray menu has no "开机自动启动": its entry would start the
    // installed program.
    void aWindowWithoutAutostartOffersNone() {
        test::DesktopSession session(marketsim::demoScenario(1), {.offerAutostart = false});
        QCOMPARE(session.window().autostartItem(), nullptr);
        QVERIFY(session.window().trayIcon().icon().contextMenu() != nullptr);
        for (const QAction* item : session.window().trayIcon().icon().contextMenu()->actions())
            QVERIFY(item->text() != QStringLiteral("开机自动启动"));
    }

    void aRefreshOfTheRunningSessionLeavesTheStateLine() {
        test::DesktopSession session(marketsim::demoScenario(5));
        ui::MainWindow& window = session.window();
        QVERIFY(session.awaitLoginForm(pageLoad));
        QCOMPARE(session.status(), QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
        session.logInThroughThePane();
        QTRY_VERIFY_WITH_TIMEOUT(isRunning(session.status()), pageLoad);
        QVERIFY(session.settle());
        const QString line = session.status();
        QVERIFY(line.startsWith(QStringLiteral("自动评价运行中：上次读取 09:00，下次读取 09:30")));
        QVERIFY(window.trayIcon().working());
        QVERIFY(window.trayIcon().icon().toolTip().endsWith(line));

        QSignalSpy loads(window.shownShop().loginBrowserView().page(),
                         &QWebEnginePage::loadFinished);
        window.shownShop().refreshTimer().tickNow();
        // The reload's home page comes and goes without a word in the status bar.
        QTRY_VERIFY_WITH_TIMEOUT(loads.count() > 0, pageLoad);
        QVERIFY(session.settle());
        QCOMPARE(session.status(), line);
        test::saveScreenshot(window, "running-state.png");
    }
};

}  // namespace tesmira

QTEST_MAIN(tesmira::NeverSilent)
#include "never_silent_test.moc"
