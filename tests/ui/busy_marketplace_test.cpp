// A marketplace that answers slowly: the window keeps painting and its event
// loop keeps running while a tick rates several orders, a click and a tick of
// the other timer that arrive during an exchange run after it, in the order
// they came, an exchange past a second shows the busy cursor, the settings
// window's button waits its turn, and a close request ends the program at
// once, the exchange under way abandoned.

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "demo_scenario.h"
#include "desktop_session.h"
#include "settings/profile_file.h"
#include "support/gbk_text.h"
#include "ui/gbk_qt.h"
#include "ui/settings_window.h"

namespace test = tesmira::test;
namespace ui = tesmira::ui;
using tesmira::test::gbk;

namespace {

constexpr int pageLoad = 30000;

// Counts the runs of a 16 ms timer and the paints of the window and its
// controls, and keeps the longest wait between two runs of the timer.
class LoopProbe final : public QObject {
public:
    explicit LoopProbe(QWidget& window) : window_(window) {
        qApp->installEventFilter(this);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.elapsed();
            longest = std::max(longest, now - last_);
            last_ = now;
            ++runs;
        });
        clock_.start();
        timer_.start(16);
    }
    int runs = 0, paints = 0;
    qint64 longest = 0;  // ms

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            paints += widget != nullptr && widget->window() == &window_;
        }
        return false;
    }

private:
    QWidget& window_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
};

std::vector<std::string> ratedOrders(marketsim::Marketplace& marketplace) {
    std::vector<std::string> ids;
    for (const auto& rating : marketplace.site().ratings())
        ids.push_back(rating.orderId);
    return ids;
}

}  // namespace

class BusyMarketplace : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DesktopSession> session;

    ui::MainWindow& window() { return session->window(); }

private slots:
    void initTestCase() {
        marketsim::Scenario scenario = marketsim::demoScenario(20);
        // The rating form and the rating post each take 0.4 s.
        scenario.faults = {{marketsim::Endpoint::rateForm, marketsim::FaultKind::stall},
                           {marketsim::Endpoint::ratePost, marketsim::FaultKind::stall}};
        scenario.stallSeconds = 0.4;
        session = std::make_unique<test::DesktopSession>(std::move(scenario));
        QVERIFY(session->awaitLoginForm(pageLoad));
        QCOMPARE(session->status(), QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
        session->logInThroughThePane();
        QTRY_VERIFY_WITH_TIMEOUT(test::isRunning(session->status()), 60000);
    }

    void theWindowLivesThroughATickAndWhatCameMeanwhileRunsInItsNextPauseInOrder() {
        QTreeWidget& pending = window().shownShop().pendingListView();
        // The newest order is far from its deadline: only a double click rates it.
        const QString clicked = pending.topLevelItem(pending.topLevelItemCount() - 1)->text(0);
        session->clock.advanceSeconds(6 * 86400);  // seven orders fall due
        QCOMPARE(window().shownShop().refreshTimer().interval(), 120000);

        bool tickHeldTheTurn = false;
        int refreshBeforeTheTickEnded = 0;
        QTimer::singleShot(600, this, [&] {
            tickHeldTheTurn = !window().shownShop().handlers().idle();
            window().shownShop().refreshTimer().tickNow();
            refreshBeforeTheTickEnded = window().shownShop().refreshTimer().interval();
            test::selectOnly(pending, pending.topLevelItemCount() - 1);
            const QRect cell =
                pending.visualItemRect(pending.topLevelItem(pending.topLevelItemCount() - 1));
            QTest::mouseClick(pending.viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(pending.viewport(), Qt::LeftButton, {}, cell.center());
            test::selectOnly(pending, 0);  // the seller clicks on; the queued click keeps its row
        });
        LoopProbe probe(window());
        std::size_t ratedWhenTheRefreshRan = 0;
        window().shownShop().autoRateTimer().tickNow();  // returns at its first exchange
        QVERIFY(QTest::qWaitFor(
            [&] { return window().shownShop().refreshTimer().interval() == 300000; }, 30000));
        ratedWhenTheRefreshRan = ratedOrders(*session->marketplace).size();
        const int runsDuringTheTick = probe.runs;
        const int paintsDuringTheTick = probe.paints;
        QVERIFY(session->settle());

        // The refresh and the double click waited for the tick's exchange,
        // and ran in its first pause between two ratings, in the order they came.
        QVERIFY(ratedWhenTheRefreshRan < 7);
        QVERIFY(tickHeldTheTurn);
        QCOMPARE(refreshBeforeTheTickEnded, 120000);

        QCOMPARE(ratedOrders(*session->marketplace).size(), std::size_t(8));
        QCOMPARE(ratedOrders(*session->marketplace).at(1), clicked.toStdString());

        // 14 exchanges of 0.4 s: a loop held by them would not have run at all.
        QVERIFY2(runsDuringTheTick >= 20, qPrintable(QString::number(runsDuringTheTick)));
        QVERIFY(paintsDuringTheTick >= 1);
        std::printf(
            "a tick of 7 ratings at 0.4 s a request: the 16 ms probe ran %d times, the "
            "longest wait between two runs was %lld ms; %d paints\n",
            runsDuringTheTick, static_cast<long long>(probe.longest), paintsDuringTheTick);
    }

    void anExchangePastASecondShowsTheBusyCursor() {
        session->marketplace->site().configure([](marketsim::Scenario& s) { s.stallSeconds = 2; });
        QTreeWidget& pending = window().shownShop().pendingListView();
        test::selectOnly(pending, 0);
        bool busyMeanwhile = false;
        QTimer::singleShot(1500, this, [&] {
            const QCursor* cursor = QApplication::overrideCursor();
            busyMeanwhile = cursor != nullptr && cursor->shape() == Qt::BusyCursor;
        });
        const std::size_t before = ratedOrders(*session->marketplace).size();
        const QPoint first = pending.visualItemRect(pending.topLevelItem(0)).center();
        QTest::mouseClick(pending.viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(pending.viewport(), Qt::LeftButton, {}, first);
        QVERIFY(session->settle());
        QCOMPARE(ratedOrders(*session->marketplace).size(), before + 1);
        QVERIFY(busyMeanwhile);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The settings window's button pressed while a tick rates: the window
    // greys and takes no typing until the button's turn, which saves what was
    // typed when it was pressed; closing the window waits behind it.
    void theSettingsWindowsButtonWaitsAndSavesWhatWasTypedWhenPressed() {
        session->marketplace->site().configure([](marketsim::Scenario& s) { s.stallSeconds = 1; });
        session->clock.advanceSeconds(3 * 86400);  // more orders fall due
        bool greyedMeanwhile = false, typedMeanwhile = true, closedMeanwhile = true;
        QPointer<QWidget> opened;
        test::whenModalOpens([&](QWidget* modal) {
            auto* settings = qobject_cast<ui::SettingsWindow*>(modal);
            QVERIFY(settings != nullptr);
            opened = settings;
            settings->autoRateDaysBox().setText(QStringLiteral("7"));
            window().shownShop().autoRateTimer().tickNow();  // its exchanges take a second each
            QTest::qWait(300);
            QTest::mouseClick(&settings->saveSettingsButton(), Qt::LeftButton);
            greyedMeanwhile = !settings->isEnabled();
            QTest::keyClicks(&settings->autoRateDaysBox(), QStringLiteral("9"));
            typedMeanwhile = settings->autoRateDaysBox().text() != QStringLiteral("7");
            settings->reject();  // the seller closes it
            closedMeanwhile = !settings->isVisible();
        });
        QTest::mouseClick(&window().settingsButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal());
        QVERIFY(session->settle());
        QVERIFY(greyedMeanwhile);
        QVERIFY(!typedMeanwhile);
        QVERIFY(!closedMeanwhile);
        QTRY_VERIFY_WITH_TIMEOUT(opened.isNull(), 5000);  // closed after the save
        QCOMPARE(session->desktop->shop().state.autoRateDays, 7);
    }

    // Commands given while a rating holds the turn do, at their own turn,
    // what the seller saw when acting: the pause item chosen twice pauses,
    // the settings' check box and then the tray's item both pause, and the
    // buyer of an order rated meanwhile is still put on the list.
    // New sales, a day from the end of their rating period by the program's
    // clock, listed by a resync: the next tick rates them.
    void listOrdersFallingDue(int count) {
        static int sold = 0;
        const std::int64_t started = tesmira::localTimeOf(2026, 12, 11, 9, 0, 0).secondsSinceEpoch;
        const std::int64_t ahead = session->clock.now().secondsSinceEpoch - started;
        session->marketplace->site().configure([&](marketsim::Scenario& s) {
            for (int i = 0; i < count; ++i) {
                marketsim::SeedOrder order;
                order.orderId = "33000000000000" + std::to_string(10 + sold++);
                order.buyerNick = gbk("新买家") + std::to_string(sold);
                order.dealSecondsAgo = 14 * 86400 - ahead;
                s.orders.push_back(order);
            }
        });
        window().shownShop().resyncTimer().tickNow();
        QVERIFY(session->settle());
    }

    void commandsQueuedBehindARatingEndAsTheSellerLastSetThem() {
        session->marketplace->site().configure(
            [](marketsim::Scenario& s) { s.stallSeconds = 0.5; });
        listOrdersFallingDue(3);
        const tesmira::SharedState& state = session->desktop->shop().state;
        const std::filesystem::path config = session->settings.path() / "Config.ini";
        const auto switchSaved = [&] {
            return tesmira::readProfileString(config, state.accountName, gbk("启用自动评价"));
        };
        QTreeWidget& pending = window().shownShop().pendingListView();
        // The order the tick rates first: the fewest days left.
        int first = 0;
        for (int row = 1; row < pending.topLevelItemCount(); ++row)
            if (pending.topLevelItem(row)->text(3).toDouble() <
                pending.topLevelItem(first)->text(3).toDouble())
                first = row;
        const QString order = pending.topLevelItem(first)->text(0);
        const std::string buyer = ui::toGbk(pending.topLevelItem(first)->text(1));
        QVERIFY(!state.handRatedBuyers.contains(buyer));

        window().shownShop().autoRateTimer().tickNow();  // holds the turn at its first exchange
        QVERIFY(!window().shownShop().handlers().idle());
        test::selectOnly(pending, first);
        const QPoint at = pending.visualItemRect(pending.topLevelItem(first)).center();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at,
                                     pending.viewport()->mapToGlobal(at));
        QApplication::sendEvent(pending.viewport(), &rightClick);
        for (int click = 0; click < 2; ++click) {
            emit window().trayMenu().aboutToShow();
            QCOMPARE(window().pauseItem()->text(), QStringLiteral("暂停自动评价"));
            window().pauseItem()->trigger();
        }
        QTRY_VERIFY_WITH_TIMEOUT(window().shownShop().orderMenu().isVisible(), 30000);
        QVERIFY2(pending.findItems(order, Qt::MatchExactly, 0).isEmpty(), "rated meanwhile");
        QVERIFY(window().shownShop().handRatedItem()->isVisible());
        QCOMPARE(window().shownShop().handRatedItem()->text(),
                 QStringLiteral("加入不自动评价名单"));
        window().shownShop().handRatedItem()->trigger();
        window().shownShop().orderMenu().close();
        QVERIFY(session->settle());
        QVERIFY(!state.autoRateEnabled);
        QCOMPARE(switchSaved(), "0");
        QVERIFY(state.handRatedBuyers.contains(buyer));
        QVERIFY(window().trayIcon().icon().toolTip().contains(QStringLiteral("自动评价已暂停")));

        emit window().trayMenu().aboutToShow();
        QCOMPARE(window().pauseItem()->text(), QStringLiteral("恢复自动评价"));
        window().pauseItem()->trigger();
        QVERIFY(session->settle());
        QVERIFY(state.autoRateEnabled);

        test::whenModalOpens([&](QWidget* modal) {
            auto* settings = qobject_cast<ui::SettingsWindow*>(modal);
            QVERIFY(settings != nullptr);
            QVERIFY(settings->autoRatingBox().isChecked());
            listOrdersFallingDue(2);
            window().shownShop().autoRateTimer().tickNow();
            QVERIFY(!window().shownShop().handlers().idle());
            settings->autoRatingBox().click();  // cleared: paused, at its turn
            emit window().trayMenu().aboutToShow();
            QCOMPARE(window().pauseItem()->text(), QStringLiteral("暂停自动评价"));
            window().pauseItem()->trigger();
            QVERIFY(session->settle());
            QVERIFY(!settings->autoRatingBox().isChecked());
            settings->close();
        });
        QTest::mouseClick(&window().settingsButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal(60000));
        QVERIFY(session->settle());
        QVERIFY(!state.autoRateEnabled);
        QCOMPARE(switchSaved(), "0");
        emit window().trayMenu().aboutToShow();
        window().pauseItem()->trigger();  // 恢复 for the tests after this one
        QVERIFY(session->settle());
        QVERIFY(state.autoRateEnabled);
    }

    // Alt+F4 in the middle of a rating: the program ends at once, the
    // transfer under way abandoned, and nothing else goes out.
    void aCloseRequestDuringAnExchangeEndsTheProgramAtOnce() {
        session->marketplace->site().configure([](marketsim::Scenario& s) { s.stallSeconds = 5; });
        session->clock.advanceSeconds(2 * 86400);  // more orders fall due
        QTreeWidget& pending = window().shownShop().pendingListView();
        test::selectOnly(pending, 0);
        const std::size_t before = ratedOrders(*session->marketplace).size();
        window().shownShop().autoRateTimer().tickNow();
        QTest::qWait(300);
        QElapsedTimer held;
        held.start();
        window().close();  // as the window manager asks
        QCOMPARE(session->endRequests, 1);
        QVERIFY2(held.elapsed() < 3000, qPrintable(QString::number(held.elapsed())));
        QVERIFY(window().shownShop().handlers().closed());
        QVERIFY(session->desktop->window().shownShop().cookies().cookies().empty());
        QTest::qWait(12000);  // what the tick would have posted by now
        QCOMPARE(ratedOrders(*session->marketplace).size(), before);
        QCOMPARE(session->endRequests, 1);
    }
};

QTEST_MAIN(BusyMarketplace)
#include "busy_marketplace_test.moc"
