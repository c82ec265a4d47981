// Seeded random input over the real main window, against a marketplace that
// answers slowly and now and then not at all: double clicks, right clicks
// and the order menu's commands, the settings window's saves and its close,
// hiding into the tray and back, the history window and its export, the
// tray's pause item, the timers' ticks and the days passing, in any order and
// at any moment (the order menu's items include the list of buyers rated by
// hand only); then a
// close. After every action what the seller reads agrees with the program's
// facts. The program must come back to its idle loop, end once, post no
// order twice, post no text but one the seller set, write no file and no
// journal row without an account, and leave the settings files holding what
// was saved last.
//
// TESMIRA_RANDOM_SEEDS (for example "1-40") and TESMIRA_RANDOM_STEPS run
// more of it than scripts/test does.

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "demo_scenario.h"
#include "desktop_session.h"
#include "settings/settings_file.h"
#include "settings/settings_paths.h"
#include "support/gbk_text.h"
#include "text/gbk_texts.h"
#include "ui/bad_rating_dialog.h"
#include "ui/gbk_qt.h"
#include "ui/history_window.h"
#include "ui/popup_browser_window.h"
#include "ui/settings_window.h"

namespace test = tesmira::test;
namespace ui = tesmira::ui;
using tesmira::test::gbk;

namespace {

std::vector<int> seedsToRun() {
    const QByteArray given = qgetenv("TESMIRA_RANDOM_SEEDS");
    if (given.isEmpty())
        return {1, 2, 3};
    std::vector<int> seeds;
    for (const QByteArray& part : given.split(',')) {
        const QList<QByteArray> range = part.split('-');
        const int first = range.first().toInt();
        const int last = range.size() > 1 ? range.last().toInt() : first;
        for (int seed = first; seed <= last; ++seed)
            seeds.push_back(seed);
    }
    return seeds;
}

int stepsPerSeed() {
    const int given = qEnvironmentVariableIntValue("TESMIRA_RANDOM_STEPS");
    return given > 0 ? given : 40;
}

// The answers of the marketplace: slow where the program waits for them, and
// now and then reset, so that ratings fail and lookups end early.
marketsim::Scenario slowAndFaulty(std::mt19937& random) {
    marketsim::Scenario scenario = marketsim::demoScenario(24);
    for (auto endpoint : {marketsim::Endpoint::orderDetail, marketsim::Endpoint::rateForm,
                          marketsim::Endpoint::ratePost, marketsim::Endpoint::soldOrdersQuery})
        scenario.faults.push_back({endpoint, marketsim::FaultKind::stall});
    for (auto endpoint : {marketsim::Endpoint::rateForm, marketsim::Endpoint::ratePost,
                          marketsim::Endpoint::orderDetail}) {
        const int on = std::uniform_int_distribution<int>(2, 9)(random);
        scenario.faults.push_back({endpoint, marketsim::FaultKind::reset, on});
    }
    scenario.stallSeconds = 0.15;
    return scenario;
}

class Seller {
public:
    Seller(test::DesktopSession& session, std::mt19937& random)
        : session_(session), random_(random) {}

    std::set<std::string> goodTexts{gbk("欢迎光临！")}, badTexts{gbk("互相的！")};
    std::string lastGood = gbk("欢迎光临！");
    int lastDays = 5;
    bool daysSaved = false;

    void act() {
        switch (pick(18)) {
            case 0:
            case 1:
                doubleClick(window().shownShop().pendingListView());
                break;
            case 2:
                doubleClick(window().shownShop().ratedListView());
                break;
            case 3:
                chooseFromTheMenu(window().shownShop().pendingListView());
                break;
            case 4:
                chooseFromTheMenu(window().shownShop().ratedListView());
                break;
            case 5:
                QTest::mouseClick(&window().settingsButton(), Qt::LeftButton);
                break;
            case 6:
                saveSettings();
                break;
            case 7:
                if (window().shownShop().settingsWindow() != nullptr)
                    window().shownShop().settingsWindow()->close();
                break;
            case 8:
                QTest::mouseClick(&window().minimizeButton(), Qt::LeftButton);
                break;
            case 9:
                emit window().trayIcon().icon().activated(QSystemTrayIcon::Trigger);
                break;
            case 10:
                exportHistory();
                break;
            case 11:
                tickIfRunning(window().shownShop().autoRateTimer());
                break;
            case 12:
                tickIfRunning(window().shownShop().resyncTimer());
                break;
            case 13:
                tickIfRunning(window().shownShop().refreshTimer());
                break;
            case 14:
                session_.clock.advanceSeconds(pick(3) * 86400 + pick(86400));
                break;
            case 15:
                answerBadRatingQuestion();
                break;
            case 16:
                chooseThePauseItem();
                break;
            default:
                closePopups();
        }
        QTest::qWait(pick(250));
    }

    // Closes what the seller left open, so that the program can come back to
    // its idle loop.
    void closeEverything() {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        if (window().shownShop().settingsWindow() != nullptr)
            window().shownShop().settingsWindow()->close();
        // The close box: nothing goes out. Events sent straight to the lists
        // pass the question's modality, so there may be more than one.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* question = qobject_cast<ui::BadRatingDialog*>(widget))
                if (question->isVisible())
                    question->close();
        closePopups();
        if (ui::HistoryWindow* history = window().historyWindow()) {
            if (QWidget* dialog = history->exportDialog())
                dialog->close();
            history->close();
        }
    }

private:
    test::DesktopSession& session_;
    std::mt19937& random_;
    int texts_ = 0;

    ui::MainWindow& window() { return session_.window(); }
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    QTreeWidgetItem* someRow(QTreeWidget& list) {
        if (!list.isVisible() || list.topLevelItemCount() == 0)
            return nullptr;
        return list.topLevelItem(pick(list.topLevelItemCount()));
    }

    // A timer falls due only while it runs.
    static void tickIfRunning(ui::TimerControl& timer) {
        if (timer.interval() > 0)
            timer.tickNow();
    }

    void doubleClick(QTreeWidget& list) {
        if (QTreeWidgetItem* row = someRow(list)) {
            const QPoint at = list.visualItemRect(row).center();
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
        }
    }

    void chooseFromTheMenu(QTreeWidget& list) {
        QTreeWidgetItem* row = someRow(list);
        if (row == nullptr)
            return;
        test::selectOnly(list, list.indexOfTopLevelItem(row));
        if (pick(2) == 0 && list.topLevelItemCount() > 1)
            list.topLevelItem(pick(list.topLevelItemCount()))->setSelected(true);
        const QPoint at = list.visualItemRect(row).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
        QTest::qWait(pick(300));
        QMenu& menu = window().shownShop().orderMenu();
        if (!menu.isVisible())
            return;  // its turn has not come yet; it opens later
        if (pick(3) > 0) {
            QList<QAction*> items;
            for (QAction* action : menu.actions())
                if (!action->isSeparator())
                    items.append(action);
            items.at(pick(items.size()))->trigger();
        }
        menu.close();
    }

    void saveSettings() {
        auto* settings = qobject_cast<ui::SettingsWindow*>(window().shownShop().settingsWindow());
        if (settings == nullptr || !settings->isEnabled())
            return;
        if (pick(2) == 0) {
            const QString good = QStringLiteral("好评 %1").arg(++texts_);
            settings->goodTextBox().setPlainText(good);
            goodTexts.insert(ui::toGbk(good));
            lastGood = ui::toGbk(good);
        }
        if (pick(2) == 0) {
            const QString bad = QStringLiteral("差评 %1").arg(++texts_);
            settings->badTextBox().setPlainText(bad);
            badTexts.insert(ui::toGbk(bad));
        }
        const int days = 1 + pick(9);
        settings->autoRateDaysBox().setText(QString::number(days));
        lastDays = days;
        daysSaved = true;
        QTest::mouseClick(&settings->saveSettingsButton(), Qt::LeftButton);
    }

    void exportHistory() {
        window().openHistory();
        ui::HistoryWindow* history = window().historyWindow();
        QTest::mouseClick(&history->exportButton(), Qt::LeftButton);
        QTest::qWait(pick(200));
        auto* dialog = qobject_cast<QFileDialog*>(history->exportDialog());
        if (dialog == nullptr)
            return;
        if (pick(2) == 0) {
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QString::fromStdString(
                    (session_.data.path() / ("export-" + std::to_string(texts_++) + ".csv"))
                        .string()));
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->close();
        }
    }

    // Bad ratings ask first: the seller rates, cancels, or lets it wait.
    void answerBadRatingQuestion() {
        auto* question = qobject_cast<ui::BadRatingDialog*>(window().shownShop().badRatingDialog());
        if (question == nullptr || !question->isVisible())
            return;
        QTest::mouseClick(pick(2) == 0 ? &question->rateButton() : &question->cancelButton(),
                          Qt::LeftButton);
    }

    // The tray's item, as it reads when its menu shows.
    void chooseThePauseItem() {
        emit window().trayMenu().aboutToShow();
        if (window().pauseItem()->isEnabled())
            window().pauseItem()->trigger();
    }

    void closePopups() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* popup = qobject_cast<ui::PopupBrowserWindow*>(widget))
                if (popup->isVisible())
                    popup->close();
    }
};

}  // namespace

class RandomInput : public QObject {
    Q_OBJECT

private slots:
    void theProgramKeepsItsPromisesWhateverTheSellerDoesWhenever() {
        for (const int seed : seedsToRun()) {
            runSeed(seed);
            if (QTest::currentTestFailed()) {
                qWarning("seed %d failed", seed);
                return;
            }
        }
    }

private:
    void runSeed(int seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        test::DesktopSession session(slowAndFaulty(random));
        QVERIFY(session.awaitLoginForm(30000));
        QCOMPARE(session.status(), QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
        session.logInThroughThePane();
        QTRY_VERIFY_WITH_TIMEOUT(session.window().settingsButton().isEnabled(), 30000);

        Seller seller(session, random);
        for (int step = 0; step < stepsPerSeed(); ++step) {
            seller.act();
            const QString wrong = test::disagreement(session);
            QVERIFY2(
                wrong.isEmpty(),
                qPrintable(QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(wrong)));
        }
        // What opens while the work runs out (a popup after a last bad
        // rating) is closed too, until the program is back in its idle loop.
        bool idle = false;
        for (int round = 0; round < 60 && !idle; ++round) {
            seller.closeEverything();
            idle = session.settle(2000);
        }
        tesmira::HandlerQueue& handlers = session.window().shownShop().handlers();
        QVERIFY2(idle, qPrintable(QStringLiteral("seed %1: %2 chains, idle %3, status %4")
                                      .arg(seed)
                                      .arg(handlers.chains())
                                      .arg(handlers.idle())
                                      .arg(session.status())));

        QTest::mouseClick(&session.window().closeButton(), Qt::LeftButton);
        QTest::qWait(100);
        session.window().close();
        QCOMPARE(session.endRequests, 1);

        // No order posted twice, and none with a text the seller did not set.
        std::map<std::string, int> posts;
        for (const marketsim::LoggedRequest& request : session.marketplace->log().requests())
            if (request.method == "POST" && request.path() == "/remarkBuyer.jhtml")
                ++posts[request.target];
        for (const auto& [target, count] : posts)
            QVERIFY2(count == 1, target.c_str());
        for (const marketsim::PostedRating& rating : session.marketplace->site().ratings()) {
            const auto& allowed = rating.rateValue == "1" ? seller.goodTexts : seller.badTexts;
            QVERIFY2(allowed.count(rating.rateContent) == 1, rating.orderId.c_str());
        }

        // Nothing written without an account, and the last save stands.
        for (const auto& entry : std::filesystem::directory_iterator(session.settings.path())) {
            const std::string name = entry.path().filename().string();
            QVERIFY2(!name.starts_with("_") && name != ".ini", name.c_str());
        }
        tesmira::HistoryFilter all;
        for (const tesmira::JournalEntry& row : session.desktop->journal().page(all, 0, 100000))
            QVERIFY(!row.account.empty());
        const std::string account = gbk("星光小店");
        const auto goodFile = tesmira::accountFilePath(session.settings.path(), account,
                                                       tesmira::gbk::goodTextFileEnding);
        QVERIFY(goodFile);
        const std::string savedGood = tesmira::readFileOrEmpty(*goodFile);
        QVERIFY2(savedGood == seller.lastGood,
                 qPrintable(QStringLiteral("file %1, typed last %2")
                                .arg(ui::fromGbk(savedGood), ui::fromGbk(seller.lastGood))));
        if (seller.daysSaved) {
            const std::string config =
                tesmira::readFileOrEmpty(session.settings.path() / "Config.ini");
            QVERIFY2(
                config.find("=" + std::to_string(seller.lastDays) + "\r\n") != std::string::npos,
                config.c_str());
        }
    }
};

QTEST_MAIN(RandomInput)
#include "random_input_test.moc"
