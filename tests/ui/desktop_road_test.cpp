// The seller's whole road through the desktop program, in its windows,
// against the simulated marketplace: the login in the pane, the lists, the
// deadlines, automatic and manual ratings, the popup, the settings, the tray
// and the close button. The steps run in order on one program.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QWebEnginePage>

#include "demo_scenario.h"
#include "desktop_session.h"
#include "orders/resync.h"
#include "settings/settings_paths.h"
#include "settings/settings_store.h"
#include "shell/window_chrome.h"
#include "support/gbk_text.h"
#include "text/gbk_texts.h"
#include "ui/bad_rating_dialog.h"
#include "ui/flat_button.h"
#include "ui/gbk_qt.h"
#include "ui/history_window.h"
#include "ui/popup_browser_window.h"
#include "ui/settings_window.h"

using tesmira::Cookie;
using tesmira::SharedState;
namespace ui = tesmira::ui;
namespace test = tesmira::test;
namespace marketsim = ::marketsim;
namespace texts = tesmira::gbk;
using tesmira::test::gbk;

namespace {

constexpr int pageLoad = 30000;  // ms: a page in the pane, under Xvfb without a GPU

QStringList column(QTreeWidget& list, int column) {
    QStringList texts;
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        texts << list.topLevelItem(row)->text(column);
    return texts;
}

std::set<std::string> ratedOrderIds(marketsim::Marketplace& marketplace, const char* value) {
    std::set<std::string> ids;
    for (const marketsim::PostedRating& rating : marketplace.site().ratings())
        if (rating.rateValue == value)
            ids.insert(rating.orderId);
    return ids;
}

// Receives the addresses the program hands to the system's browser.
class OutsideBrowser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

class DesktopRoad : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DesktopSession> session;
    OutsideBrowser outside;
    int pendingAtStart = 0;

    ui::MainWindow& window() { return session->window(); }

private slots:
    void initTestCase() {
        // 20 orders, the oldest 7.6 days old: none is under the threshold yet.
        session = std::make_unique<test::DesktopSession>(marketsim::demoScenario(20));
        QDesktopServices::setUrlHandler("https", &outside, "open");
    }

    // Checks the state before any login: the pane shows the login page, both lists are hidden and
    // the settings button is off until a shop is logged in.
    void startsWithThePaneOnTheLoginPage() {
        QVERIFY(session->awaitLoginForm(pageLoad));
        QCOMPARE(session->status(), QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
        QVERIFY(window().shownShop().loginBrowserView().url().toString().contains(
            "/member/login.jhtml"));
        QVERIFY(window().shownShop().loginBrowserView().isVisible());
        QVERIFY(!window().shownShop().pendingListView().isVisible());
        QVERIFY(!window().shownShop().ratedListView().isVisible());
        QVERIFY(!window().settingsButton().isEnabled());
        // The main window has a fixed size and no system frame; its own buttons stand in for the
        // title bar's.
        QCOMPARE(window().size(), QSize(925, 640));
        QVERIFY(window().windowFlags() & Qt::FramelessWindowHint);
        // The password form is shown: the script clicked the switch.
        QTRY_COMPARE_WITH_TIMEOUT(
            test::runScript(window().shownShop().loginBrowserView(),
                            "getComputedStyle(document.getElementById('J_StaticForm')).display")
                .toString(),
            QStringLiteral("block"), pageLoad);
        test::saveScreenshot(window(), "main-window-before-login.png");
    }

    // While pressed, each title button shows another glyph and colour, and takes its resting ones
    // back on release.
    void theMinimizeAndCloseButtonsShowTheirPress() {
        QPushButton& minimize = window().minimizeButton();
        QTest::mousePress(&minimize, Qt::LeftButton);
        QCOMPARE(minimize.text(), QStringLiteral("_"));
        QCOMPARE(ui::hotBackgroundOf(minimize), QColor(88, 48, 224));
        QTest::mouseRelease(&minimize, Qt::LeftButton);
        QCOMPARE(minimize.text(), QStringLiteral("－"));
        QCOMPARE(ui::hotBackgroundOf(minimize), QColor(128, 128, 255));
        // Before login too it puts the window away: here, with no tray, in the
        // taskbar, with no balloon.
        QVERIFY(session->settle());
        // The release above was over the button, so it counted as a click and minimizes the
        // window; without a tray there is nothing to show a balloon.
        QTRY_VERIFY_WITH_TIMEOUT(window().isMinimized(), 5000);
        QVERIFY(window().trayIcon().lastBalloonText.isEmpty());
        // Restored here so that later steps, which need the window on screen, start from a visible
        // window.
        window().setWindowVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(!window().isMinimized(), 5000);

        // The close button's press look; its click would end the program, so
        // the press is taken back by leaving the button before the release.
        QPushButton& close = window().closeButton();
        QTest::mousePress(&close, Qt::LeftButton);
        QCOMPARE(close.text(), QStringLiteral("＋"));
        QCOMPARE(ui::hotBackgroundOf(close), QColor(128, 128, 128));
        // Releasing at (-50, -50), outside the button, makes Qt treat the press as cancelled, so
        // clicked is not emitted and endRequests stays 0.
        QTest::mouseRelease(&close, Qt::LeftButton, {}, QPoint(-50, -50));
        QCOMPARE(close.text(), QStringLiteral("×"));
        QCOMPARE(ui::hotBackgroundOf(close), QColor(255, 0, 0));
        QCOMPARE(session->endRequests, 0);
    }

    void theLoginInThePaneFillsTheListsAndTheDeadlines() {
        session->logInThroughThePane();
        // Waits up to a minute for the status line to report that rating is running, which needs
        // the login and the first fetch of both lists.
        QTRY_VERIFY_WITH_TIMEOUT(test::isRunning(session->status()), 60000);
        QVERIFY(!window().shownShop().loginBrowserView().isVisible());
        QVERIFY(window().shownShop().pendingListView().isVisible());
        QVERIFY(window().shownShop().ratedListView().isVisible());
        QVERIFY(window().settingsButton().isEnabled());
        QCOMPARE(window().titleLabel().text(), QStringLiteral("星光小店"));

        // Of the 20 seeded orders every third was rated by its buyer.
        QCOMPARE(window().shownShop().pendingListView().topLevelItemCount(), 14);
        QCOMPARE(window().shownShop().ratedListView().topLevelItemCount(), 6);
        // Column 3 holds the days left before each order's deadline, each ending in the day unit.
        for (const QString& days : column(window().shownShop().pendingListView(), 3))
            QVERIFY2(days.endsWith(QStringLiteral("天")), qPrintable(days));
        // Column 2 holds the order times; the list must come sorted in ascending order by their
        // plain text.
        const QStringList times = column(window().shownShop().pendingListView(), 2);
        QVERIFY(std::is_sorted(times.begin(), times.end()));
        QVERIFY(!times.first().isEmpty());
        // Kept so the next step can check that exactly 7 rows left the pending list.
        pendingAtStart = window().shownShop().pendingListView().topLevelItemCount();

        // The login happened in the pane alone; the program's own requests
        // went out with the cookies it set there.
        const auto& cookies = session->desktop->window().shownShop().cookies().cookies();
        // The session cookie must have reached the program's own store with its httpOnly flag
        // kept, which page script could not set.
        QVERIFY(std::any_of(cookies.begin(), cookies.end(),
                            [](const Cookie& c) { return c.name == "_tb_sess" && c.httpOnly; }));
        // The automatic rating runs each minute and the lists are fetched again every two minutes.
        QCOMPARE(window().shownShop().autoRateTimer().interval(), 60000);
        QCOMPARE(window().shownShop().refreshTimer().interval(), 120000);
        test::saveScreenshot(window(), "main-window-after-login.png");

        // And the other way: a cookie that an answer to the program's own
        // query set reaches the pane's pages.
        QTRY_VERIFY_WITH_TIMEOUT(
            test::runScript(window().shownShop().loginBrowserView(), "document.cookie")
                .toString()
                .contains(QStringLiteral("lastSoldPage=2")),
            10000);
    }

    void movingTheClockOnMakesTheTimerRateTheOrdersNearTheirDeadline() {
        // No good rating ("1") before the first tick, and none after it either: at the starting
        // clock no order is old enough.
        QVERIFY(ratedOrderIds(*session->marketplace, "1").empty());
        window().shownShop().autoRateTimer().tickNow();
        QVERIFY(session->settle());
        QVERIFY(ratedOrderIds(*session->marketplace, "1").empty());

        // 6 × 86400 = 518400 seconds. The oldest order goes from 7.6 to 13.6 days old, and tickNow
        // fires the timer at once instead of waiting a minute.
        session->clock.advanceSeconds(6 * 86400);
        window().shownShop().autoRateTimer().tickNow();
        QVERIFY(session->settle());
        // Orders 11 to 20 are then over 10 days old; 12, 15 and 18 were rated
        // by their buyers and wait in the other list.
        const std::set<std::string> rated = ratedOrderIds(*session->marketplace, "1");
        // Orders 11 to 20 make 10; taking away the 3 that buyers rated leaves 7 good ratings.
        QCOMPARE(rated.size(), std::size_t(7));
        for (const std::string& id : rated) {
            QVERIFY(window()
                        .shownShop()
                        .pendingListView()
                        .findItems(QString::fromStdString(id), Qt::MatchExactly, 0)
                        .isEmpty());
        }
        // 14 pending at the start minus the 7 just rated leaves 7 rows.
        QCOMPARE(window().shownShop().pendingListView().topLevelItemCount(), pendingAtStart - 7);
        // Every rating posted so far carries the configured good text, compared in the GBK form
        // the marketplace receives.
        for (const marketsim::PostedRating& rating : session->marketplace->site().ratings())
            QCOMPARE(rating.rateContent, gbk("欢迎光临！"));
    }

    void theOrderMenuCopiesAndRatesTheSelectedRows() {
        QTreeWidget& pending = window().shownShop().pendingListView();
        const QString first = pending.topLevelItem(0)->text(0);
        // Only the first pending row is selected, so the copy takes exactly one order number.
        test::selectOnly(pending, 0);

        chooseFromTheOrderMenu(pending, QStringLiteral("复制订单号"));
        QCOMPARE(QGuiApplication::clipboard()->text(), first);
        QCOMPARE(session->status(), first + QStringLiteral(" 复制成功"));

        // The second row is added to the selection so that one menu choice rates two orders.
        pending.topLevelItem(1)->setSelected(true);
        const QString second = pending.topLevelItem(1)->text(0);
        chooseFromTheOrderMenu(pending, QStringLiteral("好评选中订单"));
        const std::set<std::string> rated = ratedOrderIds(*session->marketplace, "1");
        QVERIFY(rated.count(first.toStdString()));
        QVERIFY(rated.count(second.toStdString()));
        QVERIFY(pending.findItems(first, Qt::MatchExactly, 0).isEmpty());
        QVERIFY(pending.findItems(second, Qt::MatchExactly, 0).isEmpty());
    }

    // Every rating so far is in the history, opened with Ctrl+H; the tray's
    // menu opens it too.
    void ctrlHOpensTheHistoryOfEveryRating() {
        // Ctrl+H only reaches the window's shortcut when the window is active, so the test waits
        // until it is.
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        QTest::keyClick(&window(), Qt::Key_H, Qt::ControlModifier);
        ui::HistoryWindow* history = window().historyWindow();
        QVERIFY(history != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(history->isVisible(), 5000);
        const int ratings = static_cast<int>(session->marketplace->site().ratings().size());
        // 7 automatic ratings and 2 from the menu make at least 9.
        QVERIFY(ratings >= 9);
        QCOMPARE(history->model().rowCount(), ratings);
        // Open, it shows a rating as it is recorded.
        QTreeWidget& pending = window().shownShop().pendingListView();
        // A double-click on a pending row rates that order, which gives one more rating for the
        // open history to pick up.
        test::selectOnly(pending, 0);
        const QPoint first = pending.visualItemRect(pending.topLevelItem(0)).center();
        QTest::mouseClick(pending.viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(pending.viewport(), Qt::LeftButton, {}, first);
        QVERIFY(session->settle());
        QCOMPARE(static_cast<int>(session->marketplace->site().ratings().size()), ratings + 1);
        // The open history follows new ratings without being reopened: with 9 ratings before, the
        // row count and the note both show 10.
        QTRY_COMPARE_WITH_TIMEOUT(history->model().rowCount(), ratings + 1, 5000);
        QCOMPARE(history->note().text(), QStringLiteral("共 %1 条").arg(ratings + 1));
        history->close();
        QMenu& tray = window().trayMenu();
        tray.actions().at(1)->trigger();  // 评价记录
        // The tray action shows the history right away, so no wait is needed before this check.
        QVERIFY(history->isVisible());
        history->close();
    }

    // The tray's "导出诊断信息": an archive of the log and the versions, with
    // none of the session's cookies in it.
    void theTrayExportsTheDiagnostics() {
        // The archive goes into the session's data directory, so nothing is written outside the
        // test's own files.
        const std::filesystem::path file = session->data.path() / "diagnostics.tar.gz";
        // The callback must be registered before the action, because the save dialog blocks. The
        // line edit is found by the object name Qt gives it in its own widget-based file dialog.
        test::whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setText(QString::fromStdString(file.string()));
            static_cast<QDialog*>(dialog)->accept();
        });
        // The action is looked up by its text rather than its position in the menu.
        for (QAction* action : window().trayMenu().actions())
            if (action->text() == QStringLiteral("导出诊断信息"))
                action->trigger();
        QVERIFY(test::awaitModal());
        QTRY_VERIFY_WITH_TIMEOUT(std::filesystem::exists(file), 5000);
        // tar with -xzOf writes the contents of every member to standard output, one after
        // another, so each check below covers the whole archive.
        QProcess tar;
        tar.start(QStringLiteral("tar"),
                  {QStringLiteral("-xzOf"), QString::fromStdString(file.string())});
        QVERIFY(tar.waitForFinished(10000));
        const QByteArray contents = tar.readAllStandardOutput();
        QVERIFY(contents.contains("Qt "));
        QVERIFY(contents.contains("sold orders: POST https://"));  // the log's lines
        // Cookie values under 4 bytes are skipped: strings that short could show up in the log by
        // chance.
        for (const Cookie& cookie : session->desktop->window().shownShop().cookies().cookies())
            if (cookie.value.size() >= 4)
                QVERIFY2(!contents.contains(QByteArray::fromStdString(cookie.value)),
                         cookie.name.c_str());
    }

    void aRightClickWithNothingSelectedOpensNoMenu() {
        QTreeWidget& rated = window().shownShop().ratedListView();
        rated.clearSelection();
        bool opened = false;
        // The check runs at 500 ms, even inside a nested menu loop, and the 700 ms wait lets it
        // run before the result is read.
        QTimer::singleShot(500, [&] { opened = QApplication::activePopupWidget() != nullptr; });
        rightClick(rated);
        QTest::qWait(700);
        QVERIFY(!opened);
    }

    void aDoubleClickOnRatedListRatesBadAndShowsTheRatingInThePopup() {
        QTreeWidget& rated = window().shownShop().ratedListView();
        const QString order = rated.topLevelItem(0)->text(0);
        const QString buyer = rated.topLevelItem(0)->text(1);
        test::selectOnly(rated, 0);

        // First the question, which names the buyer and the text and has no
        // default button: Enter rates nobody. The popup opens once it is answered.
        QString asked;
        QString shownAddress;
        QString shownTitle;
        QSize outerSize;
        // Runs for the second modal, the popup. It copies what the checks need into the outer
        // locals and closes the popup so the wait for the modal can end.
        const auto inThePopup = [&](QWidget* modal) {
            auto* popup = qobject_cast<ui::PopupBrowserWindow*>(modal);
            QVERIFY(popup != nullptr);
            QWebEngineView& view = popup->popupBrowserView();
            // The title only becomes non-empty once the page has loaded, which can take up to a
            // page load's time.
            QVERIFY(QTest::qWaitFor([&] { return view.title().size() > 0; }, pageLoad));
            shownAddress = view.url().toString();
            shownTitle = view.title();
            outerSize = popup->frameGeometry().size();
            // The view starts 144 px left of and 152 px above the popup's client area, so its top
            // and left edges are cut off. Of its 1144 × 800, 1000 × 648 lie inside.
            QCOMPARE(view.geometry(), QRect(-144, -152, 1144, 800));
            test::saveScreenshot(*popup, "popup-window.png");
            popup->close();
        };
        // The question's handler registers the popup's handler before it clicks the rate button,
        // so the modal that opens next reaches inThePopup.
        test::whenModalOpens([&](QWidget* modal) {
            auto* question = qobject_cast<ui::BadRatingDialog*>(modal);
            QVERIFY(question != nullptr);
            asked = question->ratingsView().toPlainText();
            // The question has no default button, so Return answers nothing and the question stays
            // open.
            QTest::keyClick(question, Qt::Key_Return);
            QVERIFY(question->isVisible());
            test::saveScreenshot(*question, "bad-rating-question.png");
            test::whenModalOpens(inThePopup);
            QTest::mouseClick(&question->rateButton(), Qt::LeftButton);
        });
        const QRect cell = rated.visualItemRect(rated.topLevelItem(0));
        QTest::mouseClick(rated.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(rated.viewport(), Qt::LeftButton, {}, cell.center());
        // Up to a minute is allowed, because the wait covers the question, the posting and the
        // popup's page load.
        QVERIFY(test::awaitModal(60000));
        QVERIFY(session->settle());

        // "-1" marks a bad rating; the double-clicked order must now have one.
        QVERIFY(ratedOrderIds(*session->marketplace, "-1").count(order.toStdString()));
        QVERIFY2(asked.contains(buyer) && asked.contains(QStringLiteral("互相的！")),
                 qPrintable(asked));
        QVERIFY2(shownAddress.contains("/RateDetailSeller.htm?parentTradeId=" + order),
                 qPrintable(shownAddress));
        // The popup shares the login: the page is the rating, not the login form.
        QVERIFY2(!shownTitle.contains(QStringLiteral("登录")), qPrintable(shownTitle));
        QCOMPARE(outerSize, QSize(1004, 675));
        // Once the popup has closed, the shared state no longer holds its address.
        QVERIFY(session->desktop->shop().state.popupAddress.empty());
        QVERIFY(rated.findItems(order, Qt::MatchExactly, 0).isEmpty());
    }

    // Over the rated list the menu's item says what it does, and cancelling
    // its question (Escape) sends nothing and keeps the rows.
    void theRatedListsMenuSaysBadAndACancelledQuestionRatesNobody() {
        QTreeWidget& rated = window().shownShop().ratedListView();
        // The rated list held 6 rows and lost one in the step before, so there are two to select.
        QVERIFY(rated.topLevelItemCount() >= 2);
        test::selectOnly(rated, 0);
        rated.topLevelItem(1)->setSelected(true);
        const QString first = rated.topLevelItem(0)->text(0);
        const std::set<std::string> before = ratedOrderIds(*session->marketplace, "-1");
        QString itemText, asked;
        // The menu is the first modal. Its handler registers the question's handler before
        // pressing Return, because the chosen action opens the question while the menu is still
        // being handled.
        test::whenModalOpens([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            QVERIFY(menu == &window().shownShop().orderMenu());
            itemText = window().shownShop().rateSelectedItem()->text();
            test::whenModalOpens([&](QWidget* modal) {
                auto* question = qobject_cast<ui::BadRatingDialog*>(modal);
                QVERIFY(question != nullptr);
                asked = question->ratingsView().toPlainText();
                QTest::keyClick(question, Qt::Key_Escape);
            });
            menu->setActiveAction(window().shownShop().rateSelectedItem());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        rightClick(rated);
        QVERIFY(test::awaitModal());
        QVERIFY(session->settle());
        QCOMPARE(itemText, QStringLiteral("差评选中订单"));
        // One "买家：" entry for each of the two selected orders.
        QCOMPARE(asked.count(QStringLiteral("买家：")), 2);
        // The set of bad ratings is the same as before the menu was opened, so the Escape posted
        // nothing.
        QCOMPARE(ratedOrderIds(*session->marketplace, "-1"), before);
        QVERIFY(!rated.findItems(first, Qt::MatchExactly, 0).isEmpty());
        QCOMPARE(session->status(), QStringLiteral("已取消差评，没有发出评价。"));
    }

    void theSettingsWindowShowsTheValuesAndItsSubmitWritesTheFiles() {
        const std::filesystem::path directory = session->settings.path();
        bool checked = false;
        test::whenModalOpens([&](QWidget* modal) {
            auto* settings = qobject_cast<ui::SettingsWindow*>(modal);
            QVERIFY(settings != nullptr);
            QCOMPARE(settings->goodTextBox().toPlainText(), QStringLiteral("欢迎光临！"));
            // The settings window opens with the saved number of days, 5.
            QCOMPARE(settings->autoRateDaysBox().text(), QStringLiteral("5"));
            QCOMPARE(settings->frameGeometry().size(), QSize(389, 469));
            test::saveScreenshot(*settings, "settings-window.png");

            settings->autoRateDaysBox().clear();
            // Typed one key at a time, so the box goes through its real input handling rather than
            // a direct setText.
            QTest::keyClicks(&settings->autoRateDaysBox(), "3");
            settings->goodTextBox().setPlainText(QStringLiteral("谢谢惠顾，欢迎再来"));
            QTest::mouseClick(&settings->saveSettingsButton(), Qt::LeftButton);
            QCOMPARE(settings->note().text(), QStringLiteral("已保存"));

            // A paste past what the marketplace takes stays whole in the box,
            // and the save says why it is refused.
            const QString tooLong = QString(QStringLiteral("差")).repeated(200);
            QGuiApplication::clipboard()->setText(tooLong);
            settings->badTextBox().selectAll();
            settings->badTextBox().paste();
            QTest::mouseClick(&settings->saveSettingsButton(), Qt::LeftButton);
            // The refused text is not cut down: the box keeps all 200 characters.
            QCOMPARE(settings->badTextBox().toPlainText(), tooLong);
            QVERIFY(settings->note().toolTip().contains(
                QStringLiteral("未保存：通用差评最多 255 字节")));

            // An order number with a letter in it is refused with a note, and the box keeps what
            // was typed.
            QTest::keyClicks(&settings->presetOrderBox(), "31000000000a21000");
            settings->presetTextBox().setPlainText(QStringLiteral("货到付款未付"));
            QTest::mouseClick(&settings->savePresetButton(), Qt::LeftButton);
            QCOMPARE(settings->note().text(), QStringLiteral("订单号须为数字"));
            settings->presetOrderBox().setText(QStringLiteral("3100000000021000"));
            QTest::mouseClick(&settings->savePresetButton(), Qt::LeftButton);
            // A number made only of digits is saved, and the order box is emptied for the next
            // preset.
            QVERIFY(settings->presetOrderBox().text().isEmpty());
            checked = true;
            settings->close();
        });
        QTest::mouseClick(&window().settingsButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal());
        QVERIFY(session->settle());
        QVERIFY(checked);

        // First the values in memory, then the files: a fresh state with only the account name is
        // filled from disk, to prove the save was written.
        const SharedState& state = session->desktop->shop().state;
        QCOMPARE(state.autoRateDays, 3);
        QCOMPARE(state.goodRateText, gbk("谢谢惠顾，欢迎再来"));
        // The path is optional, so it is checked before the file's existence is tested.
        const auto goodFile =
            tesmira::accountFilePath(directory, state.accountName, texts::goodTextFileEnding);
        QVERIFY(goodFile && std::filesystem::exists(*goodFile));
        SharedState reread;
        reread.accountName = state.accountName;
        tesmira::loadRateTexts(directory, reread);
        tesmira::loadAutoRateDays(directory, reread);
        QCOMPARE(reread.goodRateText, gbk("谢谢惠顾，欢迎再来"));
        QCOMPARE(reread.autoRateDays, 3);
        // The bad text still has the value it had before, because its save was refused.
        QCOMPARE(reread.badRateText, gbk("互相的！"));  // the text refused was not saved
        QCOMPARE(tesmira::findBadRatePreset(directory, state, "3100000000021000").value_or(""),
                 gbk("货到付款未付"));
    }

    // Xvfb alone has no notification area: the window goes to the taskbar, not
    // out of reach (the tray's own case is in the seller's desktop test).
    void minimizingWithoutATrayLeavesTheWindowInTheTaskbar() {
        // The step relies on Xvfb without a notification area; where there is a tray, minimizing
        // takes another path.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QTest::mouseClick(&window().minimizeButton(), Qt::LeftButton);
        QVERIFY(session->settle());
        QVERIFY(window().isMinimized());
        QVERIFY(!window().isHidden());
        QVERIFY(window().trayIcon().lastBalloonText.isEmpty());
        // Timers go on meanwhile, the sold orders' resync among them.
        QCOMPARE(window().shownShop().autoRateTimer().interval(), 60000);
        QCOMPARE(window().shownShop().resyncTimer().interval(), tesmira::resyncPeriodMs);
        // The tray icon's activated signal is emitted by hand; its connection restores the window
        // even though the icon is never shown.
        emit window().trayIcon().icon().activated(QSystemTrayIcon::Trigger);
        QVERIFY(session->settle());
        QVERIFY(!window().isMinimized());
        QVERIFY(window().isVisible());
    }

    // A page opens no window of its own accord: only the seller's click on a
    // link sends it to the system's browser.
    void aNewWindowOpensInTheSystemsBrowserOnlyForTheSellersClick() {
        // The pane was hidden after the login; it is shown and raised so the mouse click reaches
        // it, and hidden again at the end.
        QWebEngineView& pane = window().shownShop().loginBrowserView();
        const QUrl before = pane.url();
        const QString host =
            QString::fromStdString("https://" + session->marketplace->hosts().rateHost);
        const QString scripted = host + QStringLiteral("/scripted.htm");
        const QString clicked = host + QStringLiteral("/myRate.htm");
        pane.show();
        pane.raise();
        // The script calls window.open, which must be ignored, and lays over the whole page a
        // fixed anchor with target _blank, so the click at (600, 300) always lands on it.
        test::runScript(pane, "window.open('" + scripted +
                                  "', '_blank');"
                                  "var a = document.createElement('a'); a.href = '" +
                                  clicked +
                                  "'; a.target = '_blank'; a.textContent = 'x';"
                                  "a.style = 'position:fixed;left:0;top:0;width:4000px;"
                                  "height:4000px;display:block;z-index:99999';"
                                  "document.body.appendChild(a); true;");
        // The click goes to the view's focus proxy, the widget that gets Qt WebEngine's input, not
        // to the view itself.
        QTest::mouseClick(pane.focusProxy(), Qt::LeftButton, {}, QPoint(600, 300));
        // Only the handler's call from the click counts: one address, the clicked one, and the
        // pane stays on its page.
        QTRY_COMPARE_WITH_TIMEOUT(outside.opened.size(), 1, pageLoad);
        QCOMPARE(outside.opened.first().toString(), clicked);  // the script's opened nothing
        QCOMPARE(pane.url(), before);
        pane.hide();
    }

    // A foreign page the pane is sent to, named like the login page: a strip
    // names its host; no balloon asks for a login on it.
    void aForeignPageIsNamedAboveThePane() {
        // The last balloon is saved so the step can show that no new balloon appeared.
        const QString balloon = window().trayIcon().lastBalloonText;
        // The foreign address has the login path and carries the real login address in its query,
        // so only its host shows that it is foreign.
        const QString foreign =
            QStringLiteral("https://elsewhere.localhost:%1/member/login.jhtml?u=https://%2")
                .arg(session->port)
                .arg(QString::fromStdString(session->marketplace->hosts().loginHost +
                                            "/member/login.jhtml"));
        test::runScript(window().shownShop().loginBrowserView(),
                        "location.href = '" + foreign + "'; true;");
        QTRY_VERIFY_WITH_TIMEOUT(window().shownShop().foreignStrip().isVisible(), pageLoad);
        QVERIFY(window().shownShop().foreignStrip().text().contains(
            QStringLiteral("elsewhere.localhost:%1").arg(session->port)));
        QVERIFY(session->settle());
        QCOMPARE(window().trayIcon().lastBalloonText, balloon);
        QVERIFY(!window().shownShop().loginBrowserView().isVisible());
        // Sending the pane to a foreign page is not treated as an interrupted session.
        QVERIFY(!session->desktop->shop().state.recovery.sessionInterrupted);
    }

    void theCloseButtonClearsTheCookiesOfThePaneAndOfTheStore() {
        // Cookies must be in the pane's browser before the click, or the emptiness checked below
        // would prove nothing.
        QVERIFY(!session->desktop->window().shownShop().cookieBridge().browserCookies().empty());
        QTest::mouseClick(&window().closeButton(), Qt::LeftButton);
        // This time the click is complete, so one end request is counted.
        QCOMPARE(session->endRequests, 1);
        // The program's store is emptied at once, while the browser's cookies are removed
        // asynchronously and are polled for up to 10 s.
        QVERIFY(session->desktop->window().shownShop().cookies().cookies().empty());
        QTRY_VERIFY_WITH_TIMEOUT(
            session->desktop->window().shownShop().cookieBridge().browserCookies().empty(), 10000);
        // The pane itself is logged out: a data page sends it to the login.
        window().shownShop().loginBrowserView().setUrl(
            QUrl(QString::fromStdString("https://" + session->marketplace->hosts().tradeHost +
                                        "/trade/itemlist/list_sold_items.htm")));
        QTRY_VERIFY_WITH_TIMEOUT(window().shownShop().loginBrowserView().url().toString().contains(
                                     "/member/login.jhtml"),
                                 pageLoad);
    }

    void cleanupTestCase() {
        // The handler is removed before the session goes, so no https address is sent to outside
        // after this point.
        QDesktopServices::unsetUrlHandler("https");
        session.reset();
    }

private:
    // The list's right-click notification, as the window system sends it.
    static void rightClick(QTreeWidget& list) {
        // Aims at the centre of the first row, or at (20, 20) when the list is empty. The event is
        // sent straight to the viewport and handled before sendEvent returns.
        const QPoint at = list.topLevelItemCount() > 0
                              ? list.visualItemRect(list.topLevelItem(0)).center()
                              : QPoint(20, 20);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
        QApplication::sendEvent(list.viewport(), &event);
    }

    // Picks a menu item by its text. The handler has to be registered before the right-click,
    // because the menu blocks. If no item matches, chosen stays false and the step fails.
    void chooseFromTheOrderMenu(QTreeWidget& list, const QString& item) {
        bool chosen = false;
        test::whenModalOpens([&](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            QVERIFY(menu == &window().shownShop().orderMenu());
            for (QAction* action : menu->actions()) {
                if (action->text() == item) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    chosen = true;
                }
            }
        });
        rightClick(list);
        QVERIFY(test::awaitModal());
        QVERIFY(session->settle());
        QVERIFY(chosen);
    }
};

// QTEST_MAIN creates the application and runs the private slots in the order they are declared;
// the moc include is needed because the Q_OBJECT classes are declared in this file.
QTEST_MAIN(DesktopRoad)
#include "desktop_road_test.moc"
