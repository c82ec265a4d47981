// Several shops logged in at once through the real windows, against the
// simulated marketplace serving each shop its own login and orders: each is
// rated automatically with its own texts and threshold, no request of one
// carries another's session or orders, a lapse or a stall of one leaves the
// others rating, "退出此店铺" and quitting clear what they should, one account
// is held by one shop only, and the shops open at the last run come back
// waiting for their logins.

#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTest>
#include <map>

#include "desktop_session.h"
#include "settings/open_shops.h"
#include "settings/settings_store.h"
#include "shell/activity_line.h"
#include "support/gbk_text.h"
#include "ui/gbk_qt.h"
#include "ui/main_window.h"

namespace tesmira {

using marketsim::Account;
using marketsim::Endpoint;
using marketsim::FaultKind;
using test::gbk;

namespace {

constexpr int pageLoad = 60000;

// The shop at `index` of the scenario: the seeded one, then moreShops.
Account accountOfShop(int index) {
    return index == 0 ? Account{} : marketsim::shopAccount(index);
}

std::string goodTextOf(int shop) {
    return gbk("第" + std::to_string(shop + 1) + "店的好评：谢谢惠顾");
}

// Shop 1 rates under 9 days left, the others under the usual 5.
int thresholdOf(int shop) {
    return shop == 1 ? 9 : 5;
}

std::string orderIdOf(int shop, int index) {
    return "3" + std::to_string(shop + 1) + "00000000000" + std::to_string(100 + index);
}

// Each shop's orders: two due under every threshold, one that falls due
// today, one due under shop 1's threshold only, and one far from due.
std::vector<marketsim::SeedOrder> ordersOf(int shop) {
    const double daysAgo[] = {12, 12.5, 14.5, 7, 2};
    std::vector<marketsim::SeedOrder> orders;
    for (int i = 0; i < 5; ++i) {
        marketsim::SeedOrder order;
        order.orderId = orderIdOf(shop, i);
        order.buyerNick = gbk("买家") + std::to_string(shop) + std::to_string(i);
        order.dealSecondsAgo = static_cast<std::int64_t>(daysAgo[i] * 86400);
        order.shop = shop;
        orders.push_back(order);
    }
    return orders;
}

// The orders of the shop that its own threshold makes due.
std::set<std::string> dueOrdersOf(int shop) {
    std::set<std::string> due = {orderIdOf(shop, 0), orderIdOf(shop, 1), orderIdOf(shop, 2)};
    if (thresholdOf(shop) > 8)
        due.insert(orderIdOf(shop, 3));
    return due;
}

marketsim::Scenario scenarioOf(int shops) {
    marketsim::Scenario scenario;
    for (int shop = 0; shop < shops; ++shop) {
        if (shop > 0)
            scenario.moreShops.push_back(accountOfShop(shop));
        for (const marketsim::SeedOrder& order : ordersOf(shop))
            scenario.orders.push_back(order);
    }
    return scenario;
}

// Each shop's texts and threshold, in its own section and files, as the
// seller left them in an earlier run.
void saveShopSettings(const std::filesystem::path& settings, int shops) {
    for (int shop = 0; shop < shops; ++shop) {
        SharedState state;
        state.accountName = accountOfShop(shop).accountName;
        if (!saveRateText(settings, state, RateKind::good, goodTextOf(shop)) ||
            !saveAutoRateDays(settings, state, thresholdOf(shop)))
            qFatal("the shops' settings cannot be saved");
    }
}

// Each order's shop, for the check of the requests.
std::map<std::string, int> ownersOf(int shops) {
    std::map<std::string, int> owners;
    for (int shop = 0; shop < shops; ++shop)
        for (int i = 0; i < 5; ++i)
            owners[orderIdOf(shop, i)] = shop;
    return owners;
}

// The ratings the marketplace took, by the shop whose session posted them:
// the order and its text.
std::map<int, std::map<std::string, std::string>> ratingsByShop(
    marketsim::Marketplace& marketplace) {
    std::map<int, std::map<std::string, std::string>> taken;
    for (const marketsim::PostedRating& rating : marketplace.site().ratings())
        taken[rating.shop][rating.orderId] = rating.rateContent;
    return taken;
}

std::set<std::string> ordersIn(const std::map<std::string, std::string>& ratings) {
    std::set<std::string> orders;
    for (const auto& [order, text] : ratings)
        orders.insert(order);
    return orders;
}

QString statusOf(ui::ShopView& shop) {
    return shop.statusText().text();
}

bool isRunning(ui::ShopView& shop) {
    return test::isRunning(statusOf(shop));
}

}  // namespace

class SeveralShops : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DesktopSession> session_;

    ui::MainWindow& window() { return session_->window(); }

    // A session of `shops` shops, the first logged in through the window's
    // pane and each other added with "添加店铺" and logged in through its own.
    bool logsInShops(int shops) {
        session_ = std::make_unique<test::DesktopSession>(scenarioOf(shops));
        saveShopSettings(session_->settings.path(), shops);
        for (int shop = 0; shop < shops; ++shop) {
            if (shop > 0) {
                QTest::mouseClick(&window().addShopButton(), Qt::LeftButton);
                if (window().shopCount() != shop + 1 || window().shownIndex() != shop) {
                    qWarning("添加店铺 did not show a new shop");
                    return false;
                }
            }
            ui::ShopView& view = window().shopView(shop);
            if (!view.loginBrowserView().isVisible() ||
                !test::DesktopSession::awaitLoginForm(view, pageLoad))
                return false;
            test::DesktopSession::logInThroughThePane(view, accountOfShop(shop));
            if (!QTest::qWaitFor([&] { return isRunning(view); }, pageLoad)) {
                qWarning("shop %d says '%s'", shop, qPrintable(statusOf(view)));
                return false;
            }
        }
        return session_->settle();
    }

    // Lets each shop's timer of automatic rating fall due once.
    void ticksEveryShop() {
        for (int shop = 0; shop < window().shopCount(); ++shop)
            window().shopView(shop).autoRateTimer().tickNow();
    }

private slots:
    void cleanup() { session_.reset(); }

    // Two and three shops rated in the same hour, each with its own texts and
    // threshold, through requests that keep to their own shop's session; the
    // bar shows each shop, and a click on one shows its lists and status.
    void eachShopIsRatedWithItsOwnTexts_data() {
        QTest::addColumn<int>("shops");
        QTest::newRow("two shops") << 2;
        QTest::newRow("three shops") << 3;
    }
    void eachShopIsRatedWithItsOwnTexts() {
        QFETCH(int, shops);
        QVERIFY(logsInShops(shops));
        ui::MainWindow& main = window();
        QVERIFY(main.shopBar().isVisible());
        QCOMPARE(main.shopBar().count(), shops);
        for (int shop = 0; shop < shops; ++shop) {
            const QString name = ui::fromGbk(accountOfShop(shop).accountName);
            QCOMPARE(main.shopBar().tabText(shop), name + QStringLiteral("  今日到期 1"));
            QCOMPARE(main.shopView(shop).pendingListView().topLevelItemCount(), 5);
        }
        QVERIFY2(test::disagreement(*session_).isEmpty(),
                 qPrintable(test::disagreement(*session_)));

        // A click on the first tab shows that shop: its lists, its status.
        QTest::mouseClick(&main.shopBar(), Qt::LeftButton, {}, main.shopBar().tabRect(0).center());
        QCOMPARE(main.shownIndex(), 0);
        QVERIFY(main.shopView(0).isVisible());
        for (int shop = 1; shop < shops; ++shop)
            QVERIFY(!main.shopView(shop).isVisible());
        QCOMPARE(main.titleLabel().text().contains(ui::fromGbk(accountOfShop(0).accountName)),
                 true);

        if (shops == 3)
            test::saveScreenshot(main, QStringLiteral("several-shops.png"));

        ticksEveryShop();
        QVERIFY(session_->settle());
        const auto taken = ratingsByShop(*session_->marketplace);
        for (int shop = 0; shop < shops; ++shop) {
            QVERIFY2(taken.contains(shop), qPrintable(QStringLiteral("shop %1").arg(shop)));
            QCOMPARE(ordersIn(taken.at(shop)), dueOrdersOf(shop));
            for (const auto& [order, text] : taken.at(shop))
                QCOMPARE(ui::fromGbk(text), ui::fromGbk(goodTextOf(shop)));
            ui::ShopView& view = main.shopView(shop);
            QCOMPARE(view.pendingListView().topLevelItemCount(),
                     5 - static_cast<int>(dueOrdersOf(shop).size()));
            QCOMPARE(main.shopBar().tabText(shop), ui::fromGbk(accountOfShop(shop).accountName));
        }
        const QString crossing = test::requestCrossingShops(*session_->marketplace, ownersOf(shops),
                                                            scenarioOf(shops).accounts());
        QVERIFY2(crossing.isEmpty(), qPrintable(crossing));
        QVERIFY2(test::disagreement(*session_).isEmpty(),
                 qPrintable(test::disagreement(*session_)));
        // The tip names every shop with its line.
        const QStringList tip = main.trayIcon().icon().toolTip().split(QLatin1Char('\n'));
        QCOMPARE(tip.size(), shops);
        for (int shop = 0; shop < shops; ++shop)
            QVERIFY(tip[shop].startsWith(ui::fromGbk(accountOfShop(shop).accountName) +
                                         QStringLiteral("：自动评价运行中")));
    }

    // A lapse of one shop's login greys the icon and names the shop in its
    // balloon; the others go on rating.
    void aLapseOfOneShopLeavesTheOthersRating() {
        QVERIFY(logsInShops(2));
        ui::MainWindow& main = window();
        const int balloons = main.trayIcon().balloonsShown;
        session_->marketplace->site().expireSessions(1);
        main.shopView(1).refreshTimer().tickNow();
        QVERIFY(QTest::qWaitFor(
            [&] { return statusOf(main.shopView(1)).startsWith(QStringLiteral("登录已失效")); },
            pageLoad));
        QVERIFY(session_->settle());
        QCOMPARE(main.trayIcon().balloonsShown, balloons + 1);
        QCOMPARE(main.trayIcon().lastBalloonTitle, ui::fromGbk(accountOfShop(1).accountName));
        QCOMPARE(main.trayIcon().lastBalloonText,
                 QStringLiteral("登录已失效，请点击此处重新登录。"));
        QVERIFY(!main.trayIcon().working());
        QVERIFY(isRunning(main.shopView(0)));

        ticksEveryShop();
        QVERIFY(session_->settle());
        const auto taken = ratingsByShop(*session_->marketplace);
        QCOMPARE(ordersIn(taken.at(0)), dueOrdersOf(0));
        QVERIFY(!taken.contains(1));
        QVERIFY2(test::disagreement(*session_).isEmpty(),
                 qPrintable(test::disagreement(*session_)));

        // The balloon's click shows the shop it named, its pane up for the login.
        emit main.trayIcon().icon().messageClicked();
        QCOMPARE(main.shownIndex(), 1);
        QVERIFY(QTest::qWaitFor([&] { return main.shopView(1).loginBrowserView().isVisible(); },
                                pageLoad));
    }

    // One shop's marketplace stalls in the middle of a rating; the other's
    // ratings go out meanwhile, and the window keeps answering.
    void aStalledShopHoldsNoOtherShop() {
        QVERIFY(logsInShops(2));
        ui::MainWindow& main = window();
        session_->marketplace->site().configure([](marketsim::Scenario& s) {
            // Under the client's bound of 30 s on an exchange.
            s.stallSeconds = 20;
            s.faults = {{Endpoint::ratePost, FaultKind::stall, 1, 0, 1}};
        });
        main.shopView(1).autoRateTimer().tickNow();
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const auto& request : session_->marketplace->log().requests())
                    if (marketsim::endpointOf(request.method, request.hostName(), request.path()) ==
                        Endpoint::rateForm)
                        return true;
                return false;
            },
            pageLoad));
        main.shopView(0).autoRateTimer().tickNow();
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto taken = ratingsByShop(*session_->marketplace);
                return taken.contains(0) && ordersIn(taken.at(0)) == dueOrdersOf(0);
            },
            pageLoad));
        // Shop 0's ratings all went out while shop 1's first still waits.
        QVERIFY(!ratingsByShop(*session_->marketplace).contains(1));
        QVERIFY(!main.shopView(1).handlers().idle());
        QTest::mouseClick(&main.shopBar(), Qt::LeftButton, {}, main.shopBar().tabRect(0).center());
        QCOMPARE(main.shownIndex(), 0);
        QVERIFY(main.shopView(0).isVisible());
        QVERIFY(session_->settle(90000));
        QCOMPARE(ordersIn(ratingsByShop(*session_->marketplace).at(1)), dueOrdersOf(1));
    }

    // "退出此店铺" asks first, naming the shop; it then clears that shop's
    // cookies only, and its tab goes. Quitting clears every shop's.
    void loggingOutOneShopAndQuitting() {
        QVERIFY(logsInShops(3));
        ui::MainWindow& main = window();
        main.showShop(1);
        const QString name = ui::fromGbk(accountOfShop(1).accountName);

        // 取消 leaves the shop as it was.
        test::whenModalOpens([&](QWidget* modal) {
            auto* question = qobject_cast<QMessageBox*>(modal);
            QVERIFY(question != nullptr);
            QVERIFY(question->text().contains(QStringLiteral("“%1”").arg(name)));
            for (QAbstractButton* button : question->buttons())
                if (button->text() == QStringLiteral("取消"))
                    button->click();
        });
        QTest::mouseClick(&main.logOutShopButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal());
        QCOMPARE(main.shopCount(), 3);
        QVERIFY(isRunning(main.shopView(1)));

        ui::ShopView* leaving = &main.shopView(1);
        std::vector<ui::ShopView*> staying = {&main.shopView(0), &main.shopView(2)};
        bool clearedAtOnce = false;
        test::whenModalOpens([&](QWidget* modal) {
            for (QAbstractButton* button : qobject_cast<QMessageBox*>(modal)->buttons())
                if (button->text() == QStringLiteral("退出此店铺"))
                    button->click();
            // The view itself goes once the event loop is back.
            clearedAtOnce = leaving->cookies().cookies().empty();
        });
        QTest::mouseClick(&main.logOutShopButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal());
        QVERIFY(clearedAtOnce);
        QCOMPARE(main.shopCount(), 2);
        QCOMPARE(&main.shopView(0), staying[0]);
        QCOMPARE(&main.shopView(1), staying[1]);
        QVERIFY(!main.shopBar().tabText(0).contains(name) &&
                !main.shopBar().tabText(1).contains(name));
        for (ui::ShopView* shop : staying) {
            QVERIFY(!shop->cookies().cookies().empty());
            QVERIFY(!shop->cookieBridge().browserCookies().empty());
            QVERIFY(isRunning(*shop));
        }
        QVERIFY(!loadOpenShops(session_->settings.path()).empty());
        QCOMPARE(
            loadOpenShops(session_->settings.path()),
            (std::vector<std::string>{accountOfShop(0).accountName, accountOfShop(2).accountName}));

        QTest::mouseClick(&main.closeButton(), Qt::LeftButton);
        QCOMPARE(session_->endRequests, 1);
        for (ui::ShopView* shop : staying) {
            QVERIFY(shop->cookies().cookies().empty());
            QTRY_VERIFY_WITH_TIMEOUT(shop->cookieBridge().browserCookies().empty(), 10000);
        }
    }

    // One account, one session: a second pane logged in to an account that
    // another shop holds is logged out again, and says so.
    void theSameAccountInTwoShopsIsRefused() {
        QVERIFY(logsInShops(1));
        ui::MainWindow& main = window();
        QVERIFY(!main.shopBar().isVisible());
        QTest::mouseClick(&main.addShopButton(), Qt::LeftButton);
        ui::ShopView& second = main.shopView(1);
        QVERIFY(test::DesktopSession::awaitLoginForm(second, pageLoad));
        test::DesktopSession::logInThroughThePane(second, accountOfShop(0));
        const QString refusal = QStringLiteral("已在另一个店铺标签中登录，同一店铺只能登录一处：") +
                                ui::fromGbk(accountOfShop(0).accountName);
        QVERIFY(QTest::qWaitFor([&] { return statusOf(second) == refusal; }, pageLoad));
        QVERIFY(session_->settle());
        QVERIFY(second.shop().state.accountName.empty());
        QVERIFY(second.cookies().cookies().empty() ||
                std::ranges::none_of(second.cookies().cookies(),
                                     [](const Cookie& c) { return c.name == "_tb_sess"; }));
        QVERIFY(QTest::qWaitFor([&] { return second.loginBrowserView().isVisible(); }, pageLoad));
        QVERIFY(isRunning(main.shopView(0)));
        QVERIFY2(test::disagreement(*session_).isEmpty(),
                 qPrintable(test::disagreement(*session_)));
    }

    // The shops open when the program last ran come back in the bar, each
    // waiting for its login, and a start in the tray names them; once logged
    // in they are remembered again.
    void theShopsOfTheLastRunWaitForTheirLogins() {
        // A notification area, for the start in the tray.
        QProcess notificationArea;
        notificationArea.setStandardOutputFile(QProcess::nullDevice());
        notificationArea.setStandardErrorFile(QProcess::nullDevice());
        notificationArea.start(QStringLiteral("trayer"), {});
        QVERIFY2(notificationArea.waitForStarted(10000), "trayer does not start");
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
        const auto endNotificationArea = qScopeGuard([&] {
            session_.reset();
            notificationArea.kill();
            notificationArea.waitForFinished();
        });
        const std::vector<std::string> remembered = {accountOfShop(0).accountName,
                                                     accountOfShop(1).accountName};
        test::SessionStart start;
        start.hidden = true;
        start.openShops = remembered;
        session_ = std::make_unique<test::DesktopSession>(scenarioOf(2), start);
        ui::MainWindow& main = window();
        QCOMPARE(main.shopCount(), 2);
        for (int shop = 0; shop < 2; ++shop)
            QCOMPARE(main.shopBar().tabText(shop),
                     ui::fromGbk(remembered[shop]) + QStringLiteral(" 未登录"));
        QVERIFY(main.isHidden());
        QVERIFY(QTest::qWaitFor([&] { return main.trayIcon().balloonsShown == 1; }, pageLoad));
        QCOMPARE(main.trayIcon().lastBalloonText,
                 QStringLiteral("请登录卖家帐号，自动评价尚未开始。待登录：%1、%2")
                     .arg(ui::fromGbk(remembered[0]), ui::fromGbk(remembered[1])));
        QVERIFY(!main.trayIcon().working());

        main.bringToFront();
        for (int shop = 0; shop < 2; ++shop) {
            main.showShop(shop);
            ui::ShopView& view = main.shopView(shop);
            QVERIFY(test::DesktopSession::awaitLoginForm(view, pageLoad));
            test::DesktopSession::logInThroughThePane(view, accountOfShop(shop));
            QVERIFY(QTest::qWaitFor([&] { return isRunning(view); }, pageLoad));
        }
        QVERIFY(session_->settle());
        QVERIFY(main.trayIcon().working());
        QCOMPARE(loadOpenShops(session_->settings.path()), remembered);
        QVERIFY2(test::disagreement(*session_).isEmpty(),
                 qPrintable(test::disagreement(*session_)));
    }
};

}  // namespace tesmira

QTEST_MAIN(tesmira::SeveralShops)
#include "several_shops_test.moc"
