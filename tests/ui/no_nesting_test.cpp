// What a seller does while the program waits for a slow marketplace, over the
// real windows: each case once went wrong because a handler's wait was a loop
// on the stack, in which the next handler ran. Each case has a program of its
// own, since some end it.
//
// - two right clicks during the deadline lookup open the order menu once, and
//   the lookup ends (the automatic rating starts);
// - the settings window open during the lookup does not halt it;
// - the order menu rates the rows it was opened over, whatever is selected
//   by the time its command runs;
// - the export's file dialog open during a tick holds none of its ratings;
// - nothing queued runs after the end: a settings save waiting behind a tick
//   writes no file, no rating goes out, and the program ends once;
// - a restore from the tray clicked after a minimize is not undone by it.

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <filesystem>

#include "demo_scenario.h"
#include "desktop_session.h"
#include "settings/settings_file.h"
#include "ui/history_window.h"
#include "ui/settings_window.h"

namespace test = tesmira::test;
namespace ui = tesmira::ui;

namespace {

constexpr int pageLoad = 30000;

std::vector<std::string> ratedOrders(marketsim::Marketplace& marketplace) {
    std::vector<std::string> ids;
    for (const auto& rating : marketplace.site().ratings())
        ids.push_back(rating.orderId);
    return ids;
}

// The list's right-click notification, as the window system sends it.
void rightClick(QTreeWidget& list, int row) {
    const QPoint at = list.visualItemRect(list.topLevelItem(row)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &event);
}

// A program whose marketplace answers the requests of `slow` after `seconds`,
// logged in, once the status line is one that `until` waits for.
std::unique_ptr<test::DesktopSession> loggedIn(std::vector<marketsim::Endpoint> slow,
                                               double seconds, bool (*until)(const QString&),
                                               int orders = 20) {
    marketsim::Scenario scenario = marketsim::demoScenario(orders);
    for (marketsim::Endpoint endpoint : slow)
        scenario.faults.push_back({endpoint, marketsim::FaultKind::stall});
    scenario.stallSeconds = seconds;
    auto session = std::make_unique<test::DesktopSession>(std::move(scenario));
    if (!session->awaitLoginForm(pageLoad))
        return nullptr;
    session->logInThroughThePane();
    if (!QTest::qWaitFor([&] { return until(session->status()); }, 60000))
        return nullptr;
    return session;
}

using test::isLookingUp;
using test::isRunning;

}  // namespace

class NoNesting : public QObject {
    Q_OBJECT

private slots:
    void twoRightClicksDuringTheLookupOpenTheMenuOnceAndTheLookupEnds() {
        auto session = loggedIn({marketsim::Endpoint::orderDetail}, 0.3, isLookingUp);
        QVERIFY(session);
        ui::MainWindow& window = session->window();
        QTreeWidget& pending = window.shownShop().pendingListView();
        QVERIFY(pending.topLevelItemCount() > 2);
        test::selectOnly(pending, 0);
        rightClick(pending, 0);
        rightClick(pending, 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            QApplication::activePopupWidget() == &window.shownShop().orderMenu(), 10000);
        QVERIFY(isLookingUp(session->status()));  // still looking up
        window.shownShop().orderMenu().close();
        QTRY_VERIFY_WITH_TIMEOUT(isRunning(session->status()), 60000);
        QCOMPARE(window.shownShop().autoRateTimer().interval(), 60000);
        QVERIFY(session->settle());
    }

    void theSettingsWindowOpenDuringTheLookupLetsItGoOn() {
        auto session = loggedIn({marketsim::Endpoint::orderDetail}, 0.3, isLookingUp);
        QVERIFY(session);
        ui::MainWindow& window = session->window();
        QTest::mouseClick(&window.settingsButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window.shownShop().settingsWindow() != nullptr &&
                                     window.shownShop().settingsWindow()->isVisible(),
                                 10000);
        QVERIFY(isLookingUp(session->status()));
        QTRY_VERIFY_WITH_TIMEOUT(isRunning(session->status()), 60000);
        QVERIFY(window.shownShop().settingsWindow() != nullptr &&
                window.shownShop().settingsWindow()->isVisible());
        QCOMPARE(window.shownShop().autoRateTimer().interval(), 60000);
        window.shownShop().settingsWindow()->close();
    }

    void theOrderMenuRatesTheRowsItWasOpenedOver() {
        auto session = loggedIn({}, 0, isRunning);
        QVERIFY(session);
        ui::MainWindow& window = session->window();
        QTreeWidget& pending = window.shownShop().pendingListView();
        const QString pointedAt = pending.topLevelItem(0)->text(0);
        test::selectOnly(pending, 0);
        rightClick(pending, 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            QApplication::activePopupWidget() == &window.shownShop().orderMenu(), 10000);
        test::selectOnly(pending, 1);  // a click that came while the menu was up
        for (QAction* action : window.shownShop().orderMenu().actions())
            if (action->text() == QStringLiteral("好评选中订单"))
                action->trigger();
        window.shownShop().orderMenu().close();
        QVERIFY(session->settle());
        QCOMPARE(ratedOrders(*session->marketplace),
                 std::vector<std::string>{pointedAt.toStdString()});
        QCOMPARE(session->status(), QStringLiteral("全部订单已评价完成！"));
        QVERIFY(pending.findItems(pointedAt, Qt::MatchExactly, 0).isEmpty());
    }

    void theExportDialogOpenDuringATickHoldsNoneOfItsRatings() {
        auto session = loggedIn({marketsim::Endpoint::rateForm, marketsim::Endpoint::ratePost}, 0.3,
                                isRunning);
        QVERIFY(session);
        ui::MainWindow& window = session->window();
        window.openHistory();
        ui::HistoryWindow* history = window.historyWindow();
        QVERIFY(history != nullptr);
        session->clock.advanceSeconds(6 * 86400);  // seven orders fall due
        window.shownShop().autoRateTimer().tickNow();
        QTest::qWait(200);
        QVERIFY(ratedOrders(*session->marketplace).empty());
        QTest::mouseClick(&history->exportButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(history->exportDialog() != nullptr, 10000);
        QVERIFY(session->settle());
        QCOMPARE(ratedOrders(*session->marketplace).size(), std::size_t(7));
        QVERIFY(history->exportDialog() != nullptr && history->exportDialog()->isVisible());
        history->exportDialog()->close();
    }

    void nothingQueuedRunsAfterTheEnd() {
        auto session =
            loggedIn({marketsim::Endpoint::rateForm, marketsim::Endpoint::ratePost}, 1, isRunning);
        QVERIFY(session);
        ui::MainWindow& window = session->window();
        QTest::mouseClick(&window.settingsButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window.shownShop().settingsWindow() != nullptr, 10000);
        auto* settings = qobject_cast<ui::SettingsWindow*>(window.shownShop().settingsWindow());
        QVERIFY(settings != nullptr);
        settings->autoRateDaysBox().setText(QStringLiteral("9"));

        session->clock.advanceSeconds(6 * 86400);
        window.shownShop().autoRateTimer().tickNow();  // its first exchange takes a second
        QTest::mouseClick(&settings->saveSettingsButton(), Qt::LeftButton);
        QVERIFY(!settings->isEnabled());  // the save waits behind the tick
        QTest::mouseClick(&window.closeButton(), Qt::LeftButton);
        QCOMPARE(session->endRequests, 1);

        QTest::qWait(3000);  // what the tick and the save would have done by now
        QVERIFY(ratedOrders(*session->marketplace).empty());
        QVERIFY(tesmira::readFileOrEmpty(session->settings.path() / "Config.ini").find("=9") ==
                std::string::npos);  // the save never ran
        for (const auto& entry : std::filesystem::directory_iterator(session->settings.path())) {
            const std::string name = entry.path().filename().string();
            QVERIFY2(!name.starts_with("_") && name != ".ini", name.c_str());
        }
        QTest::mouseClick(&window.closeButton(), Qt::LeftButton);
        QCOMPARE(session->endRequests, 1);
    }

    void aRestoreFromTheTrayIsNotUndoneByAMinimizeClickedBefore() {
        auto session = loggedIn({marketsim::Endpoint::rateForm, marketsim::Endpoint::ratePost}, 0.5,
                                isRunning);
        QVERIFY(session);
        ui::MainWindow& window = session->window();
        session->clock.advanceSeconds(6 * 86400);
        window.shownShop().autoRateTimer().tickNow();
        QTest::mouseClick(&window.minimizeButton(), Qt::LeftButton);
        emit window.trayIcon().icon().activated(QSystemTrayIcon::Trigger);
        QVERIFY(session->settle());
        QTest::qWait(200);
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
    }
};

QTEST_MAIN(NoNesting)
#include "no_nesting_test.moc"
