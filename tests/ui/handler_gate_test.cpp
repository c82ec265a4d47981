// The gate that keeps handlers out of an exchange, with a stand-in exchange
// that runs the event loop until the test lets it end: what arrives
// meanwhile runs after it, in order; a handler of a window closed meanwhile
// is dropped; a handler that opens a loop of its own lets the rest run; and a
// timer has at most one tick waiting, dropped when the timer is stopped or
// set anew meanwhile.

#include "ui/handler_gate.h"

#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/small_controls.h"

namespace ui = tesmira::ui;

namespace {

// An exchange that waits, running the event loop, until `ended` holds.
void exchangeUntil(const std::function<bool()>& ended) {
    ui::handlerGate().closeWhile([&] { QVERIFY(QTest::qWaitFor(ended, 10000)); });
}

// Lets the waiting handlers run, as the event loop does once the handler
// that made the exchange has returned.
void returnToTheEventLoop() {
    QVERIFY(QTest::qWaitFor([] { return ui::handlerGate().runsAtOnce(); }, 10000));
}

}  // namespace

class HandlerGateTest : public QObject {
    Q_OBJECT

private slots:
    void whatArrivesDuringAnExchangeRunsAfterItInTheOrderItCame() {
        QObject window;
        std::vector<std::string> ran;
        ui::handlerGate().run(&window, [&] { ran.push_back("at once"); });
        bool arrived = false;
        QTimer::singleShot(10, [&] {
            ui::handlerGate().run(&window, [&] { ran.push_back("click"); });
            ui::handlerGate().run(&window, [&] { ran.push_back("tick"); });
            arrived = true;
        });
        exchangeUntil([&] { return arrived; });
        ran.push_back("the exchange's handler goes on");
        // Given while others wait, a handler takes its place behind them.
        ui::handlerGate().run(&window, [&] { ran.push_back("later"); });
        returnToTheEventLoop();
        QCOMPARE(ran, (std::vector<std::string>{"at once", "the exchange's handler goes on",
                                                "click", "tick", "later"}));
        QVERIFY(ui::handlerGate().runsAtOnce());
    }

    void aHandlerOfAWindowClosedMeanwhileIsDropped() {
        auto window = std::make_unique<QObject>();
        QObject mainWindow;
        std::vector<std::string> ran;
        QTimer::singleShot(10, [&] {
            ui::handlerGate().run(window.get(), [&] { ran.push_back("settings' save"); });
            ui::handlerGate().run(&mainWindow, [&] { ran.push_back("tick"); });
            window.reset();
        });
        exchangeUntil([&] { return window == nullptr; });
        returnToTheEventLoop();
        QCOMPARE(ran, std::vector<std::string>{"tick"});
    }

    // A waiting handler that opens a modal window runs the rest in its loop,
    // as the window's own loop would have.
    void handlersBehindOneThatOpensALoopRunInThatLoop() {
        QObject window;
        std::vector<std::string> ran;
        bool queued = false;
        QTimer::singleShot(10, [&] {
            ui::handlerGate().run(&window, [&] {
                ran.push_back("menu opens");
                QVERIFY(QTest::qWaitFor([&] { return ran.size() == 2; }, 10000));
                ran.push_back("menu closes");
            });
            ui::handlerGate().run(&window, [&] { ran.push_back("document loaded"); });
            queued = true;
        });
        exchangeUntil([&] { return queued; });
        returnToTheEventLoop();
        QTRY_COMPARE_WITH_TIMEOUT(ran.size(), std::size_t(3), 10000);
        QCOMPARE(ran, (std::vector<std::string>{"menu opens", "document loaded", "menu closes"}));
    }

    void aTimerKeepsOneTickWaitingAndDropsItWhenStoppedOrSetAnew_data() {
        QTest::addColumn<int>("setMeanwhile");  // what the exchange's handler sets; -1 nothing
        QTest::addColumn<int>("ticksAfter");
        QTest::newRow("left alone: one tick for three") << -1 << 1;
        QTest::newRow("set again to its own interval") << 60000 << 1;
        QTest::newRow("stopped") << 0 << 0;
        QTest::newRow("set anew") << 30000 << 0;
    }

    void aTimerKeepsOneTickWaitingAndDropsItWhenStoppedOrSetAnew() {
        QFETCH(int, setMeanwhile);
        QFETCH(int, ticksAfter);
        int ticks = 0;
        ui::TimerControl timer([&] { ++ticks; });
        timer.setInterval(60000);
        bool fellDue = false;
        QTimer::singleShot(10, [&] {
            for (int n = 0; n < 3; ++n)
                timer.tickNow();  // as the timer gives its ticks
            fellDue = true;
        });
        exchangeUntil([&] { return fellDue; });
        QCOMPARE(ticks, 0);
        if (setMeanwhile >= 0)
            timer.setInterval(setMeanwhile);
        returnToTheEventLoop();
        QCOMPARE(ticks, ticksAfter);
    }
};

QTEST_MAIN(HandlerGateTest)
#include "handler_gate_test.moc"
