// Seeded random input over the real main window with two shops logged in,
// against a marketplace that answers slowly and now and then not at all:
// clicks on the shop bar's tabs, double clicks, right clicks and the order
// menu's commands on the shop shown, the settings windows' saves and their
// close in either shop, hiding into the tray and back, the history window
// and its export, the tray's pause item, the ticks of either shop's timers
// and the days passing, in any order and at any moment (the order menu's
// items include the list of buyers rated by hand only); then a close. After
// every action what the seller reads agrees with the program's facts, and
// each shop's lists hold its own orders only. The program must come back to
// its idle loop, end once, post no order twice, rate an order only in the
// session of the shop that owns it and with a text that shop's seller set,
// send no request that names one shop's order in another's session, write
// no file and no journal row without an account (nor one under another
// shop's), and leave each shop's settings files holding what was saved last
// in its window.
//
// TESMIRA_RANDOM_SEEDS (for example "1-40") and TESMIRA_RANDOM_STEPS run
// more of it than scripts/test does.

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "demo_scenario.h"
#include "desktop_session.h"
#include "settings/profile_file.h"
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

constexpr int shops = 2;

// The answers of the marketplace: slow where the program waits for them, and
// now and then reset, so that ratings fail and lookups end early. The second
// shop has orders of its own: fewer, so that its first reading keeps the run
// short, and reaching further back, so that it has ratings to send early.
marketsim::Scenario slowAndFaulty(std::mt19937& random) {
    marketsim::Scenario scenario = marketsim::demoScenario(24);
    scenario.moreShops.push_back(marketsim::shopAccount(1));
    const std::vector<marketsim::SeedOrder> second =
        marketsim::Scenario::sampleOrders(12, 1, 20, 1);
    scenario.orders.insert(scenario.orders.end(), second.begin(), second.end());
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

// What the seller set in one shop's settings window.
struct ShopSettings {
    std::set<std::string> goodTexts{gbk("欢迎光临！")}, badTexts{gbk("互相的！")};
    std::string lastGood = gbk("欢迎光临！");
    int lastDays = 5;
    bool daysSaved = false;
};

class Seller {
public:
    Seller(test::DesktopSession& session, std::mt19937& random)
        : session_(session), random_(random) {}

    // By the shop's place in the bar, which no action changes.
    std::array<ShopSettings, shops> saved;

    void act() {
        switch (pick(21)) {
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
            case 7:
                saveSettings();
                break;
            case 8:
                if (const int shop = someShopWith(&ui::ShopView::settingsWindow); shop >= 0)
                    window().shopView(shop).settingsWindow()->close();
                break;
            case 9:
                QTest::mouseClick(&window().minimizeButton(), Qt::LeftButton);
                break;
            case 10:
                emit window().trayIcon().icon().activated(QSystemTrayIcon::Trigger);
                break;
            case 11:
                exportHistory();
                break;
            case 12:
                tickIfRunning(someShop().autoRateTimer());
                break;
            case 13:
                tickIfRunning(someShop().resyncTimer());
                break;
            case 14:
                tickIfRunning(someShop().refreshTimer());
                break;
            case 15:
                session_.clock.advanceSeconds(pick(3) * 86400 + pick(86400));
                break;
            case 16:
                answerBadRatingQuestion();
                break;
            case 17:
                chooseThePauseItem();
                break;
            case 18:
            case 19:
                showAnotherShop();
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
        for (int shop = 0; shop < window().shopCount(); ++shop)
            if (QWidget* settings = window().shopView(shop).settingsWindow())
                settings->close();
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
    ui::ShopView& someShop() { return window().shopView(pick(window().shopCount())); }
    static bool isOpen(const QWidget* opened) { return opened != nullptr && opened->isVisible(); }

    // One of the shops whose window of this kind is open, shown or not: it
    // stays over the main window while another shop is shown. -1 for none.
    template <typename Window>
    int someShopWith(Window* (ui::ShopView::*windowOf)() const) {
        std::vector<int> open;
        for (int shop = 0; shop < window().shopCount(); ++shop)
            if (isOpen((window().shopView(shop).*windowOf)()))
                open.push_back(shop);
        return open.empty() ? -1 : open[pick(static_cast<int>(open.size()))];
    }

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

    // Clicks the tab of a shop other than the one shown, where the bar shows.
    void showAnotherShop() {
        QTabBar& bar = window().shopBar();
        if (!bar.isVisible())
            return;
        const int shop = (window().shownIndex() + 1 + pick(bar.count() - 1)) % bar.count();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(shop).center());
    }

    // Each text names its shop, so that one posted for another shop's order
    // cannot pass for that shop's own.
    void saveSettings() {
        int shop = someShopWith(&ui::ShopView::settingsWindow);
        if (shop < 0) {
            // None is open: the seller opens the shown shop's first.
            ui::ShopView& shown = window().shownShop();
            QTest::mouseClick(&window().settingsButton(), Qt::LeftButton);
            if (!QTest::qWaitFor([&] { return isOpen(shown.settingsWindow()); }, 2000))
                return;  // its turn has not come yet; it opens later
            shop = window().shownIndex();
        }
        auto* settings =
            qobject_cast<ui::SettingsWindow*>(window().shopView(shop).settingsWindow());
        if (settings == nullptr || !settings->isEnabled())
            return;
        ShopSettings& set = saved.at(shop);
        if (pick(2) == 0) {
            const QString good = QStringLiteral("第%1店好评 %2").arg(shop + 1).arg(++texts_);
            settings->goodTextBox().setPlainText(good);
            set.goodTexts.insert(ui::toGbk(good));
            set.lastGood = ui::toGbk(good);
        }
        if (pick(2) == 0) {
            const QString bad = QStringLiteral("第%1店差评 %2").arg(shop + 1).arg(++texts_);
            settings->badTextBox().setPlainText(bad);
            set.badTexts.insert(ui::toGbk(bad));
        }
        const int days = 1 + pick(9);
        settings->autoRateDaysBox().setText(QString::number(days));
        set.lastDays = days;
        set.daysSaved = true;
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
        const int shop = someShopWith(&ui::ShopView::badRatingDialog);
        if (shop < 0)
            return;
        auto* question =
            qobject_cast<ui::BadRatingDialog*>(window().shopView(shop).badRatingDialog());
        if (question == nullptr)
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

// Which shop owns each order: 0 the seeded one, N moreShops[N - 1].
std::map<std::string, int> ownersOf(const marketsim::Scenario& scenario) {
    std::map<std::string, int> owners;
    for (const marketsim::SeedOrder& order : scenario.orders)
        owners[order.orderId] = order.shop;
    return owners;
}

// Each shop's lists hold its own orders only. Empty when they do, else the
// first row that does not.
QString rowOfAnotherShop(ui::MainWindow& window, const std::map<std::string, int>& owners) {
    for (int shop = 0; shop < window.shopCount(); ++shop) {
        ui::ShopView& view = window.shopView(shop);
        for (QTreeWidget* list : {&view.pendingListView(), &view.ratedListView()})
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                const std::string order = list->topLevelItem(row)->text(0).toStdString();
                const auto owner = owners.find(order);
                if (owner == owners.end() || owner->second != shop)
                    return QStringLiteral("shop %1's list shows order %2 of %3")
                        .arg(shop)
                        .arg(QString::fromStdString(order))
                        .arg(owner == owners.end() ? QStringLiteral("no shop")
                                                   : QStringLiteral("shop %1").arg(owner->second));
            }
    }
    return {};
}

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
        const marketsim::Scenario scenario = slowAndFaulty(random);
        const std::map<std::string, int> owners = ownersOf(scenario);
        const std::vector<marketsim::Account> accounts = scenario.accounts();
        test::DesktopSession session(scenario);
        ui::MainWindow& window = session.window();
        ui::ShopView& first = window.shopView(0);
        // A second shop comes with 添加店铺 as soon as the window shows,
        // waiting for its login as the first does. The seller logs in
        // through its pane, shown at once, then through the first one's
        // after a click on its tab, while the second reads its orders.
        QTest::mouseClick(&window.addShopButton(), Qt::LeftButton);
        QCOMPARE(window.shopCount(), shops);
        QCOMPARE(window.shownIndex(), 1);
        ui::ShopView& second = window.shopView(1);
        for (ui::ShopView* shop : {&first, &second})
            QCOMPARE(shop->statusText().text(),
                     QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
        QVERIFY(test::DesktopSession::awaitLoginForm(second, 60000));
        test::DesktopSession::logInThroughThePane(second, accounts[1]);
        QTRY_VERIFY_WITH_TIMEOUT(second.settingsEnabled(), 30000);
        QTest::mouseClick(&window.shopBar(), Qt::LeftButton, {},
                          window.shopBar().tabRect(0).center());
        QCOMPARE(window.shownIndex(), 0);
        QVERIFY(test::DesktopSession::awaitLoginForm(first, 60000));
        test::DesktopSession::logInThroughThePane(first, accounts[0]);
        QTRY_VERIFY_WITH_TIMEOUT(window.settingsButton().isEnabled(), 30000);

        Seller seller(session, random);
        for (int step = 0; step < stepsPerSeed(); ++step) {
            seller.act();
            QString wrong = test::disagreement(session);
            if (wrong.isEmpty())
                wrong = rowOfAnotherShop(window, owners);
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
        QStringList shopsLeft;
        for (int shop = 0; shop < window.shopCount(); ++shop) {
            tesmira::HandlerQueue& handlers = window.shopView(shop).handlers();
            shopsLeft << QStringLiteral("shop %1: %2 chains, idle %3, status %4")
                             .arg(shop)
                             .arg(handlers.chains())
                             .arg(handlers.idle())
                             .arg(window.shopView(shop).statusText().text());
        }
        QVERIFY2(
            idle,
            qPrintable(
                QStringLiteral("seed %1: %2").arg(seed).arg(shopsLeft.join(QStringLiteral("; ")))));

        QTest::mouseClick(&window.closeButton(), Qt::LeftButton);
        QTest::qWait(100);
        window.close();
        QCOMPARE(session.endRequests, 1);

        // No order posted twice; each rating taken in the session of the
        // shop that owns the order, with a text that shop's seller set; and
        // no request naming one shop's order in another's session.
        std::map<std::string, int> posts;
        for (const marketsim::LoggedRequest& request : session.marketplace->log().requests())
            if (request.method == "POST" && request.path() == "/remarkBuyer.jhtml")
                ++posts[request.target];
        for (const auto& [target, count] : posts)
            QVERIFY2(count == 1, target.c_str());
        for (const marketsim::PostedRating& rating : session.marketplace->site().ratings()) {
            const auto owner = owners.find(rating.orderId);
            QVERIFY2(owner != owners.end(), rating.orderId.c_str());
            QVERIFY2(rating.shop == owner->second,
                     qPrintable(QStringLiteral("seed %1: shop %2's order %3 rated in shop %4's "
                                               "session")
                                    .arg(seed)
                                    .arg(owner->second)
                                    .arg(QString::fromStdString(rating.orderId))
                                    .arg(rating.shop)));
            const ShopSettings& set = seller.saved.at(owner->second);
            const auto& allowed = rating.rateValue == "1" ? set.goodTexts : set.badTexts;
            QVERIFY2(allowed.count(rating.rateContent) == 1, rating.orderId.c_str());
        }
        const QString crossing = test::requestCrossingShops(*session.marketplace, owners, accounts);
        QVERIFY2(crossing.isEmpty(),
                 qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(crossing)));

        // Nothing written without an account, nor recorded under another
        // shop's, and each shop's last save stands.
        for (const auto& entry : std::filesystem::directory_iterator(session.settings.path())) {
            const std::string name = entry.path().filename().string();
            QVERIFY2(!name.starts_with("_") && name != ".ini", name.c_str());
        }
        tesmira::HistoryFilter all;
        for (const tesmira::JournalEntry& row : session.desktop->journal().page(all, 0, 100000)) {
            QVERIFY(!row.account.empty());
            const auto owner = owners.find(row.orderId);
            QVERIFY2(owner != owners.end(), row.orderId.c_str());
            QVERIFY2(row.account == ui::fromGbk(accounts[owner->second].accountName).toStdString(),
                     qPrintable(QStringLiteral("seed %1: shop %2's order %3 recorded under %4")
                                    .arg(seed)
                                    .arg(owner->second)
                                    .arg(QString::fromStdString(row.orderId),
                                         QString::fromStdString(row.account))));
        }
        for (int shop = 0; shop < shops; ++shop) {
            const ShopSettings& set = seller.saved.at(shop);
            const std::string& account = accounts[shop].accountName;
            const auto goodFile = tesmira::accountFilePath(session.settings.path(), account,
                                                           tesmira::gbk::goodTextFileEnding);
            QVERIFY(goodFile);
            // The texts themselves stay out of the test's output.
            QVERIFY2(tesmira::readFileOrEmpty(*goodFile) == set.lastGood,
                     qPrintable(QStringLiteral("seed %1: shop %2's good text file does not hold "
                                               "the text saved last in its window")
                                    .arg(seed)
                                    .arg(shop)));
            if (set.daysSaved) {
                const std::string days =
                    tesmira::readProfileString(tesmira::configFilePath(session.settings.path()),
                                               account, tesmira::gbk::autoRateTimeKey);
                QVERIFY2(days == std::to_string(set.lastDays),
                         qPrintable(QStringLiteral("seed %1: shop %2 keeps '%3' days, saved %4")
                                        .arg(seed)
                                        .arg(shop)
                                        .arg(QString::fromStdString(days))
                                        .arg(set.lastDays)));
            }
        }
    }
};

QTEST_MAIN(RandomInput)
#include "random_input_test.moc"
