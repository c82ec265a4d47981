// The windows as a seller meets them on a real desktop: a window manager
// (twm) frames them, the notification area (trayer) appears only after the
// program started, an order number runs to 19 digits, an input method types
// into the boxes, and Enter, Escape and the window manager's close do what
// they say. Steps in order, on one program.

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWindow>

#include "demo_scenario.h"
#include "desktop_session.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "support/gbk_text.h"
#include "ui/buyer_list_window.h"
#include "ui/popup_browser_window.h"
#include "ui/settings_window.h"

namespace test = tesmira::test;
namespace ui = tesmira::ui;
using tesmira::test::gbk;

namespace {

constexpr int pageLoad = 30000;  // ms: a page in the pane, under Xvfb without a GPU
const QString longOrder = QStringLiteral("3100000000000000019");

// Starts a program of the desktop, which runs until the test ends.
std::unique_ptr<QProcess> startDesktopProgram(const QString& program,
                                              const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());  // twm's font warnings
    process->start(program, arguments);
    if (!process->waitForStarted(10000))
        qFatal("%s does not start; scripts/setup installs it", qPrintable(program));
    return process;
}

// A composition ("zhong"), as the input method shows it while the seller
// types, then its commit.
void compose(QWidget& box) {
    QInputMethodEvent composing(QStringLiteral("zhong"), {});
    QApplication::sendEvent(&box, &composing);
}

void typeThroughAnInputMethod(QWidget& box, const QString& committed) {
    compose(box);
    QInputMethodEvent event;
    event.setCommitString(committed);
    QApplication::sendEvent(&box, &event);
}

}  // namespace

class SellerDesktop : public QObject {
    Q_OBJECT

    std::unique_ptr<QProcess> windowManager, notificationArea;
    test::TemporaryDirectory configHome;  // the session's autostart entries go here
    std::unique_ptr<test::DesktopSession> session;
    QList<QUrl> filesOpened;  // what the desktop was asked to open

    ui::MainWindow& window() { return session->window(); }

    // Runs `check` in the settings window, opened as the settings button does.
    void inTheSettingsWindow(const std::function<void(ui::SettingsWindow&)>& check) {
        bool ran = false;
        test::whenModalOpens([&](QWidget* modal) {
            auto* settings = qobject_cast<ui::SettingsWindow*>(modal);
            QVERIFY(settings != nullptr);
            check(*settings);
            ran = true;
            settings->close();
        });
        QTest::mouseClick(&window().settingsButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal());
        QVERIFY(session->settle());
        QTRY_VERIFY_WITH_TIMEOUT(window().shownShop().settingsWindow() == nullptr, 5000);
        QVERIFY(ran);
    }

private slots:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configHome.path().string()));
        windowManager = startDesktopProgram(QStringLiteral("twm"),
                                            {QStringLiteral("-f"), QStringLiteral(TESMIRA_TWMRC)});
        // The window manager runs once a window of ours gets a frame; one shown
        // before it took over is shown again until it does.
        QWidget probe;
        probe.resize(100, 100);
        bool framed = false;
        for (int attempt = 0; attempt < 30 && !framed; ++attempt) {
            probe.show();
            framed =
                QTest::qWaitFor([&] { return probe.frameGeometry() != probe.geometry(); }, 500);
            probe.hide();
        }
        QVERIFY2(framed, "twm does not frame a window");

        marketsim::Scenario scenario = marketsim::demoScenario(20);
        marketsim::SeedOrder order;
        order.orderId = longOrder.toStdString();
        order.buyerNick = gbk("淘气包");
        order.dealSecondsAgo = 2 * 86400;
        scenario.orders.push_back(order);
        session = std::make_unique<test::DesktopSession>(std::move(scenario));
        QVERIFY(session->awaitLoginForm(pageLoad));
        QCOMPARE(session->status(), QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
    }

    void theSettingsButtonLooksDisabledUntilTheLogin() {
        QPushButton& button = window().settingsButton();
        QVERIFY(!button.isEnabled());
        const QImage disabled = button.grab().toImage();
        session->logInThroughThePane();
        QTRY_VERIFY_WITH_TIMEOUT(test::isRunning(session->status()), 60000);
        QVERIFY(button.isEnabled());
        QVERIFY2(button.grab().toImage() != disabled,
                 "the disabled button looks like the enabled one");
    }

    void aLongOrderNumberCanBeReadWhole() {
        QTreeWidget& pending = window().shownShop().pendingListView();
        const auto found = pending.findItems(longOrder, Qt::MatchExactly, 0);
        QCOMPARE(found.size(), 1);
        QTreeWidgetItem* item = found.first();
        QCOMPARE(item->toolTip(0), longOrder);
        QCOMPARE(pending.header()->sectionResizeMode(0), QHeaderView::Interactive);
        const int laidOut = pending.columnWidth(0);
        pending.header()->resizeSection(0, laidOut + 60);  // what a drag of the edge does
        QCOMPARE(pending.columnWidth(0), laidOut + 60);
        pending.header()->resizeSection(0, laidOut);
    }

    void theDaysLeftAreCentredLikeTheirHeader() {
        QTreeWidget& pending = window().shownShop().pendingListView();
        QVERIFY(pending.topLevelItemCount() > 0);
        for (int row = 0; row < pending.topLevelItemCount(); ++row)
            QVERIFY(pending.topLevelItem(row)->textAlignment(3) & Qt::AlignHCenter);
        QVERIFY(pending.headerItem()->textAlignment(3) & Qt::AlignHCenter);
        QVERIFY(!(pending.topLevelItem(0)->textAlignment(0) & Qt::AlignHCenter));
    }

    void theThresholdBoxShowsBothCharacters() {
        inTheSettingsWindow([](ui::SettingsWindow& settings) {
            QLineEdit& box = settings.autoRateDaysBox();
            box.setText(QStringLiteral("15"));
            box.setCursorPosition(2);
            // The character at the box's left edge is the first: nothing scrolled away.
            const QRect inside = box.contentsRect();
            QCOMPARE(box.cursorPositionAt(QPoint(inside.left() + 1, inside.center().y())), 0);
        });
    }

    // What an input method commits lands in the box as it does for a key,
    // and the order box says why a number with letters finds nothing.
    void anInputMethodTypesIntoTheBoxesAsTheKeysDo() {
        inTheSettingsWindow([this](ui::SettingsWindow& settings) {
            QLineEdit& order = settings.presetOrderBox();
            order.clear();
            order.clearFocus();  // no cursor to blink in the pictures
            const QImage empty = order.grab().toImage();
            compose(order);
            QVERIFY(order.grab().toImage() != empty);  // the composition shows
            typeThroughAnInputMethod(order, QStringLiteral("中文"));
            QCOMPARE(order.text(), QStringLiteral("中文"));
            QTest::mouseClick(&settings.findPresetButton(), Qt::LeftButton);
            QVERIFY(session->settle());
            QCOMPARE(settings.note().text(), QStringLiteral("订单号须为数字"));
            order.clear();
            typeThroughAnInputMethod(order, QStringLiteral("3100"));
            QCOMPARE(order.text(), QStringLiteral("3100"));
        });
    }

    // What the seller types key by key, or pastes, stays in the box as it
    // was typed; a save takes it, or refuses it with the reason and saves
    // nothing of that submit.
    void theThresholdBoxHoldsWhatWasTypedUntilASaveTakesOrRefusesIt() {
        const std::filesystem::path config = session->settings.path() / "Config.ini";
        const std::string key = gbk("自动评价时间") + "=";
        struct Case {
            QString typed;
            bool pasted;
            std::optional<int> saved;  // none: refused
            QString daysNote;
        };
        const QString refused = QStringLiteral("天。须为 1 到 15 的整数天，未保存。");
        const Case cases[] = {
            {QStringLiteral("1.5"), false, std::nullopt, refused},
            {QStringLiteral("0.5"), false, std::nullopt, refused},
            {QStringLiteral("2.5"), false, std::nullopt, refused},
            {QStringLiteral(""), false, 5, QStringLiteral("天。未填写，按 5 天保存。")},
            {QStringLiteral("07"), false, 7,
             QStringLiteral("天。（注:当少于这个时间后程序将自动评价）")},
            {QStringLiteral("15"), false, 15,
             QStringLiteral("天。即列表中的订单下次检查时全部评价。")},
            {QStringLiteral("16"), false, std::nullopt, refused},
            {QStringLiteral("３天"), true, std::nullopt, refused},
        };
        inTheSettingsWindow([&](ui::SettingsWindow& settings) {
            QLineEdit& box = settings.autoRateDaysBox();
            for (const Case& c : cases) {
                box.clear();
                box.setFocus();
                if (c.pasted) {
                    QGuiApplication::clipboard()->setText(c.typed);
                    QTest::keySequence(&box, QKeySequence::Paste);
                } else {
                    QTest::keyClicks(&box, c.typed);
                }
                QVERIFY2(box.text() == c.typed, qPrintable(box.text()));
                const std::string before = tesmira::readFileOrEmpty(config);
                QTest::mouseClick(&settings.saveSettingsButton(), Qt::LeftButton);
                QVERIFY(session->settle());
                QCOMPARE(settings.daysNote().text(), c.daysNote);
                const std::string after = tesmira::readFileOrEmpty(config);
                if (c.saved) {
                    QCOMPARE(settings.note().text(), QStringLiteral("已保存"));
                    QCOMPARE(box.text(), QString::number(*c.saved));
                    QCOMPARE(session->desktop->shop().state.autoRateDays, *c.saved);
                    QVERIFY(after.find(key + std::to_string(*c.saved) + "\r\n") !=
                            std::string::npos);
                } else {
                    // Cut to its label, whole in its tip.
                    QVERIFY(settings.note().text().startsWith(QStringLiteral("未保存：")));
                    QVERIFY2(settings.note().toolTip().contains(
                                 QStringLiteral("未保存：时限须为 1 到 15 的整数天")),
                             qPrintable(settings.note().toolTip()));
                    QCOMPARE(box.text(), c.typed);
                    QVERIFY2(after == before, qPrintable(c.typed));
                }
            }
            box.setText(QStringLiteral("5"));
            QTest::mouseClick(&settings.saveSettingsButton(), Qt::LeftButton);
            QVERIFY(session->settle());
        });
    }

    // Every button says what it did, also when it had nothing to do.
    void everyButtonOfTheSettingsWindowAnswers() {
        inTheSettingsWindow([&](ui::SettingsWindow& settings) {
            settings.presetOrderBox().clear();
            settings.presetTextBox().setPlainText(QStringLiteral("拍下不付款"));
            QTest::mouseClick(&settings.savePresetButton(), Qt::LeftButton);
            QVERIFY(session->settle());
            QCOMPARE(settings.note().text(), QStringLiteral("请填写订单号"));
            QTest::mouseClick(&settings.findPresetButton(), Qt::LeftButton);
            QVERIFY(session->settle());
            QCOMPARE(settings.note().text(), QStringLiteral("请填写订单号"));
            QCOMPARE(settings.presetTextBox().toPlainText(), QStringLiteral("拍下不付款"));
        });
    }

    void enterInABoxDoesWhatThatBoxIsFor() {
        tesmira::SharedState& state = session->desktop->shop().state;
        const std::filesystem::path directory = session->settings.path();
        QVERIFY(
            tesmira::saveBadRatePreset(directory, state, "3100000000001000", gbk("拍下不付款")));
        inTheSettingsWindow([&](ui::SettingsWindow& settings) {
            // Enter in the order box finds the order's preset, and saves nothing.
            settings.autoRateDaysBox().setText(QStringLiteral("9"));
            settings.presetOrderBox().setText(QStringLiteral("3100000000001000"));
            QTest::keyClick(&settings.presetOrderBox(), Qt::Key_Return);
            QCOMPARE(settings.presetTextBox().toPlainText(), QStringLiteral("拍下不付款"));
            QCOMPARE(state.autoRateDays, 5);

            // Enter in the threshold box saves the settings.
            QTest::keyClick(&settings.autoRateDaysBox(), Qt::Key_Enter);
            QCOMPARE(state.autoRateDays, 9);
            tesmira::SharedState reread;
            reread.accountName = state.accountName;
            tesmira::loadAutoRateDays(directory, reread);
            QCOMPARE(reread.autoRateDays, 9);

            // Enter in a text box is a line break of the text, and no button's click.
            settings.presetTextBox().setFocus();
            settings.presetTextBox().moveCursor(QTextCursor::End);
            QTest::keyClick(&settings.presetTextBox(), Qt::Key_Return);
            QCOMPARE(settings.presetTextBox().toPlainText(), QStringLiteral("拍下不付款\n"));
            // The preset was not submitted: its boxes would have been emptied.
            QCOMPARE(settings.presetOrderBox().text(), QStringLiteral("3100000000001000"));
            QVERIFY(settings.isVisible());
        });
    }

    // The tray's item and the settings window's box are one switch, named for
    // what a click does now; the tip says when automatic rating is paused.
    void theTrayAndTheSettingsWindowPauseAndResumeAutomaticRating() {
        const tesmira::SharedState& state = session->desktop->shop().state;
        QAction* item = window().pauseItem();
        emit window().trayMenu().aboutToShow();
        QCOMPARE(item->text(), QStringLiteral("暂停自动评价"));
        item->trigger();
        QVERIFY(session->settle());
        QVERIFY(!state.autoRateEnabled);
        QVERIFY2(window().trayIcon().icon().toolTip().contains(QStringLiteral("自动评价已暂停")),
                 qPrintable(window().trayIcon().icon().toolTip()));
        emit window().trayMenu().aboutToShow();
        QCOMPARE(item->text(), QStringLiteral("恢复自动评价"));

        inTheSettingsWindow([&](ui::SettingsWindow& settings) {
            QVERIFY(!settings.autoRatingBox().isChecked());
            QVERIFY(settings.confirmationBox().isChecked());
            settings.autoRatingBox().click();
            QVERIFY(state.autoRateEnabled);
            QCOMPARE(settings.note().text(), QStringLiteral("已保存"));
            test::saveScreenshot(settings, "settings-switches.png");
        });
        QVERIFY(window().trayIcon().icon().toolTip().contains(QStringLiteral("自动评价运行中")));
        emit window().trayMenu().aboutToShow();
        QCOMPARE(item->text(), QStringLiteral("暂停自动评价"));
    }

    // The list of buyers rated by hand opens from the settings window; a
    // buyer saved there has their rows marked at once, colour and tip.
    void aBuyerPutOnTheListHasTheirRowsMarked() {
        QTreeWidget& pending = window().shownShop().pendingListView();
        QVERIFY(pending.topLevelItemCount() > 0);
        const QString buyer = pending.topLevelItem(0)->text(1);
        QVERIFY(!pending.topLevelItem(0)->toolTip(1).contains(QStringLiteral("不自动评价名单")));
        bool saved = false;
        test::whenModalOpens([&](QWidget* modal) {
            auto* settings = qobject_cast<ui::SettingsWindow*>(modal);
            QVERIFY(settings != nullptr);
            test::saveScreenshot(*settings, "settings-with-buyer-list.png");
            // The list opens over the settings window, which closes once it has.
            test::whenModalOpens([&, settings](QWidget* inner) {
                auto* list = qobject_cast<ui::BuyerListWindow*>(inner);
                QVERIFY(list != nullptr);
                list->buyersBox().setPlainText(buyer + QStringLiteral("\n"));
                QTest::mouseClick(&list->saveButton(), Qt::LeftButton);
                QCOMPARE(list->note().text(), QStringLiteral("名单已保存"));
                test::saveScreenshot(*list, "buyer-list.png");
                saved = true;
                list->close();
                settings->close();
            });
            QTest::mouseClick(&settings->buyerListButton(), Qt::LeftButton);
        });
        QTest::mouseClick(&window().settingsButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal());
        QVERIFY(session->settle());
        QVERIFY(saved);
        QVERIFY(pending.topLevelItem(0)->toolTip(1).contains(QStringLiteral("不自动评价名单")));
        QVERIFY(pending.topLevelItem(0)->background(0).style() != Qt::NoBrush);
        test::saveScreenshot(window(), "marked-row.png");
    }

    void theSettingsWindowMeasuresItsOuterSizeWithTheFrame() {
        inTheSettingsWindow([](ui::SettingsWindow& settings) {
            QVERIFY(QTest::qWaitFor([&] { return settings.frameGeometry() != settings.geometry(); },
                                    10000));
            QTRY_COMPARE_WITH_TIMEOUT(settings.frameGeometry().size(), QSize(389, 469), 10000);
            test::saveScreenshot(settings, "settings-window-under-a-window-manager.png");
        });
    }

    void thePopupMeasuresItsOuterSizeAndEscapeClosesItWhateverThePageDoes() {
        bool closedByEscape = false;
        test::whenModalOpens([&](QWidget* modal) {
            auto* popup = qobject_cast<ui::PopupBrowserWindow*>(modal);
            QVERIFY(popup != nullptr);
            QTRY_COMPARE_WITH_TIMEOUT(popup->frameGeometry().size(), QSize(1004, 675), 10000);
            QWebEngineView& view = popup->popupBrowserView();
            QVERIFY(QTest::qWaitFor([&] { return view.title().size() > 0; }, pageLoad));
            // A page that keeps Escape for itself.
            test::runScript(view,
                            "document.addEventListener('keydown', e => { if (e.key === "
                            "'Escape') { e.preventDefault(); e.stopPropagation(); } }, "
                            "true); true;");
            view.setFocus();
            QWidget* target = view.focusProxy() != nullptr ? view.focusProxy() : &view;
            QTest::keyClick(target, Qt::Key_Escape);
            closedByEscape = QTest::qWaitFor([&] { return !popup->isVisible(); }, 5000);
            if (!closedByEscape)
                popup->close();
        });
        tesmira::Shop& shop = session->desktop->shop();
        shop.state.popupAddress = "https://" + shop.hosts.rateHost + "/myRate.htm";
        bool closed = false;
        window().shownShop().openPopupWindow([&] { closed = true; });
        QVERIFY(test::awaitModal());
        QTRY_VERIFY_WITH_TIMEOUT(closed, 5000);
        QVERIFY(closedByEscape);
        QVERIFY(shop.state.popupAddress.empty());
    }

    void withoutANotificationAreaMinimizeLeavesTheWindowInTheTaskbar() {
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QTest::mouseClick(&window().minimizeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window().isMinimized(), 5000);
        QVERIFY(!window().isHidden());
        window().setWindowVisible(true);  // the taskbar's click
        QTRY_VERIFY_WITH_TIMEOUT(!window().isMinimized(), 5000);
    }

    void aNotificationAreaThatAppearsLaterTakesOver() {
        notificationArea = startDesktopProgram(QStringLiteral("trayer"), {});
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
        QTest::mouseClick(&window().minimizeButton(), Qt::LeftButton);
        QVERIFY(session->settle());
        QVERIFY(window().isHidden());
        QCOMPARE(window().trayIcon().lastBalloonText,
                 QStringLiteral("软件已经缩小到这里了，要使用时请点击此处打开！"));
        // The balloon asks for a click: that brings the window back, as the
        // icon's does.
        emit window().trayIcon().icon().messageClicked();
        QVERIFY(session->settle());
        QVERIFY(window().isVisible());
        QTest::mouseClick(&window().minimizeButton(), Qt::LeftButton);
        emit window().trayIcon().icon().activated(QSystemTrayIcon::Trigger);
        QVERIFY(session->settle());
        QVERIFY(window().isVisible());
    }

    // Hidden in the tray after login, the pane's page is given back between
    // refreshes: each refresh brings it back, loads the home page in the
    // session, and once the watcher has read it the page goes again. Showing
    // the window brings it back at once, to the lists or, after a lapse, to
    // the login form.
    void hiddenInTheTrayThePanesPageIsGivenBackBetweenRefreshes() {
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        test::DesktopSession hidden(marketsim::demoScenario(5));
        ui::MainWindow& w = hidden.window();
        QWebEnginePage& page = *w.shownShop().loginBrowserView().page();
        using State = QWebEnginePage::LifecycleState;
        QVERIFY(hidden.awaitLoginForm(pageLoad));
        QCOMPARE(hidden.status(), QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
        hidden.logInThroughThePane();
        QTRY_VERIFY_WITH_TIMEOUT(test::isRunning(hidden.status()), pageLoad);
        QVERIFY(hidden.settle());
        const QString running = hidden.status();
        QCOMPARE(page.lifecycleState(), State::Active);  // the window shows

        QTest::mouseClick(&w.minimizeButton(), Qt::LeftButton);
        QVERIFY(hidden.settle());
        QVERIFY(w.isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(page.lifecycleState(), State::Discarded, pageLoad);
        const QUrl home = page.url();
        QCOMPARE(home.path(), QStringLiteral("/my_taobao.htm"));

        for (int tick = 0; tick < 3; ++tick) {
            hidden.marketplace->log().clear();
            QSignalSpy loads(&page, &QWebEnginePage::loadFinished);
            w.shownShop().refreshTimer().tickNow();
            QTRY_VERIFY_WITH_TIMEOUT(!loads.isEmpty(), pageLoad);
            QVERIFY(loads.first().first().toBool());
            QCOMPARE(page.url(), home);
            // Given back again only once the watcher has handled the load.
            QTRY_COMPARE_WITH_TIMEOUT(page.lifecycleState(), State::Discarded, pageLoad);
            QVERIFY(hidden.settle());
            QCOMPARE(loads.count(), 1);
            // The pane itself asked for the home page, in the session, and
            // the session stays up.
            int homeLoads = 0;
            for (const marketsim::LoggedRequest& request : hidden.marketplace->log().requests()) {
                if (request.path() != "/my_taobao.htm")
                    continue;
                ++homeLoads;
                bool inSession = false;
                for (const auto& [name, value] : request.cookies)
                    inSession = inSession || name == "_tb_sess";
                QVERIFY2(inSession, "the reload carries the session's cookie");
            }
            QCOMPARE(homeLoads, 1);
            QCOMPARE(hidden.status(), running);
            QVERIFY(w.trayIcon().working());
            QVERIFY(!w.shownShop().loginBrowserView().isVisible());
        }

        // Shown, the page comes back at once and stays while the window shows.
        QSignalSpy backLoads(&page, &QWebEnginePage::loadFinished);
        emit w.trayIcon().icon().activated(QSystemTrayIcon::Trigger);
        QVERIFY(hidden.settle());
        QVERIFY(w.isVisible());
        QCOMPARE(page.lifecycleState(), State::Active);
        QTRY_VERIFY_WITH_TIMEOUT(!backLoads.isEmpty(), pageLoad);
        QVERIFY(hidden.settle());
        QTRY_VERIFY_WITH_TIMEOUT(!w.shownShop().pageRelease().decisionPending(), pageLoad);
        QCOMPARE(page.lifecycleState(), State::Active);
        QCOMPARE(page.url(), home);
        QVERIFY(w.shownShop().pendingListView().isVisible() &&
                w.shownShop().ratedListView().isVisible());
        QVERIFY(!w.shownShop().loginBrowserView().isVisible());

        // A lapse while hidden: the refresh meets the login page, and the page
        // stays for the seller, who finds the form on showing the window.
        QTest::mouseClick(&w.minimizeButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(page.lifecycleState(), State::Discarded, pageLoad);
        hidden.marketplace->site().expireSessions();
        w.shownShop().refreshTimer().tickNow();
        QTRY_COMPARE_WITH_TIMEOUT(w.trayIcon().lastBalloonText,
                                  QStringLiteral("登录已失效，请点击此处重新登录。"), pageLoad);
        QTRY_COMPARE_WITH_TIMEOUT(page.url().path(), QStringLiteral("/member/login.jhtml"),
                                  pageLoad);
        QVERIFY(hidden.settle());
        QTRY_VERIFY_WITH_TIMEOUT(!w.shownShop().pageRelease().decisionPending(), pageLoad);
        QCOMPARE(page.lifecycleState(), State::Active);
        emit w.trayIcon().icon().activated(QSystemTrayIcon::Trigger);
        QVERIFY(hidden.settle());
        QVERIFY(w.shownShop().loginBrowserView().isVisible());
        QVERIFY(test::runScript(w.shownShop().loginBrowserView(),
                                QStringLiteral("!!document.getElementById('TPL_username_1')"))
                    .toBool());
        QCOMPARE(page.lifecycleState(), State::Active);
    }

    // Started by the session's autostart: hidden in the tray, one balloon
    // asks for the login and the tip says so until it is done. A lapse while
    // hidden says so too; a click on the icon brings up the pane.
    void hiddenInTheTrayTheSellerIsToldWhatTheProgramWaitsFor() {
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
        test::DesktopSession hidden(marketsim::demoScenario(5), {.hidden = true});
        ui::MainWindow& w = hidden.window();
        QVERIFY(hidden.awaitLoginForm(pageLoad));
        QCOMPARE(hidden.status(), QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
        QVERIFY(hidden.settle());
        QVERIFY(w.isHidden());
        const QString logIn = QStringLiteral("请登录卖家帐号，自动评价尚未开始。");
        QCOMPARE(w.trayIcon().balloonsShown, 1);
        QCOMPARE(w.trayIcon().lastBalloonText, logIn);
        QCOMPARE(w.trayIcon().icon().toolTip(), logIn);
        QVERIFY(!w.trayIcon().working());

        hidden.logInThroughThePane();
        QTRY_VERIFY_WITH_TIMEOUT(test::isRunning(hidden.status()), pageLoad);
        QVERIFY(hidden.settle());
        QCOMPARE(w.trayIcon().balloonsShown, 1);  // one balloon for the login
        QVERIFY(w.trayIcon().working());
        QVERIFY(w.isHidden());

        hidden.marketplace->site().expireSessions();
        w.shownShop().resyncTimer().tickNow();
        QTRY_COMPARE_WITH_TIMEOUT(w.trayIcon().balloonsShown, 2, pageLoad);
        QCOMPARE(w.trayIcon().lastBalloonText, QStringLiteral("登录已失效，请点击此处重新登录。"));
        QVERIFY(w.trayIcon().icon().toolTip().endsWith(
            QStringLiteral("登录已失效，请重新登录卖家帐号，自动评价已暂停。")));
        QVERIFY(!w.trayIcon().working());
        emit w.trayIcon().icon().messageClicked();
        QVERIFY(hidden.settle());
        QVERIFY(w.isVisible());
        QVERIFY(w.shownShop().loginBrowserView().isVisible());
    }

    // Alt+F4 through the window manager ends the program while a rating
    // holds the turn and the settings window, modal to the main window, is
    // open: a close Qt would drop for a window so blocked.
    void altF4EndsTheProgramWhateverIsOpenOrUnderWay() {
        marketsim::Scenario scenario = marketsim::demoScenario(36);  // orders due at once
        scenario.faults = {{marketsim::Endpoint::rateForm, marketsim::FaultKind::stall}};
        scenario.stallSeconds = 3;
        test::DesktopSession closing(std::move(scenario));
        ui::MainWindow& w = closing.window();
        QVERIFY(closing.awaitLoginForm(pageLoad));
        closing.logInThroughThePane();
        QTRY_VERIFY_WITH_TIMEOUT(test::isRunning(closing.status()), pageLoad);
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QTest::mouseClick(&w.settingsButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.shownShop().settingsWindow() != nullptr &&
                                     w.shownShop().settingsWindow()->isVisible(),
                                 10000);
        w.shownShop().autoRateTimer().tickNow();  // its first rating waits 3 s for the form
        QTRY_VERIFY_WITH_TIMEOUT(!w.shownShop().handlers().idle(), 5000);

        const QPoint over = w.mapToGlobal(QPoint(w.width() / 2, w.height() - 40));
        QProcess keys;
        keys.start(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(over.x()),
                    QString::number(over.y()), QStringLiteral("sleep"), QStringLiteral("0.3"),
                    QStringLiteral("key"), QStringLiteral("alt+F4")});
        QVERIFY(keys.waitForFinished(10000));
        QCOMPARE(keys.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(closing.endRequests, 1, 5000);
        QVERIFY(w.shownShop().handlers().closed());
        QVERIFY(closing.desktop->window().shownShop().cookies().cookies().empty());
    }

    // The tray menu's "开机自动启动" writes the session's autostart entry, which
    // starts the program hidden in the tray, and takes it away again.
    void theTrayMenuStartsTheProgramWithTheSessionOrNot() {
        const std::filesystem::path entry =
            configHome.path() / "autostart" / "io.github.tesmira.Tesmira.desktop";
        QVERIFY(window().autostartItem() != nullptr);
        QAction& item = *window().autostartItem();
        QVERIFY(item.isCheckable());
        QVERIFY(!item.isChecked());
        item.trigger();
        QVERIFY(item.isChecked());
        QVERIFY(tesmira::readFileOrEmpty(entry).find("\nExec=tesmira --background\n") !=
                std::string::npos);
        item.trigger();
        QVERIFY(!item.isChecked());
        QVERIFY(!std::filesystem::exists(entry));
    }

    // The log's folder, in the desktop's file manager (here, the handler the
    // test stands in for it with).
    void theTrayMenuOpensTheLogFolder() {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "fileOpened");
        const auto stopStandingIn =
            qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
        for (QAction* action : window().trayMenu().actions())
            if (action->text() == QStringLiteral("打开日志文件夹"))
                action->trigger();
        const std::filesystem::path folder = session->data.path() / "log";
        QCOMPARE(filesOpened,
                 QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(folder.string()))});
        QVERIFY(std::filesystem::is_directory(folder));
    }

    void theTrayMenusQuitEndsTheProgramAsTheCloseButtonDoes() {
        QMenu& menu = window().trayMenu();
        QStringList items;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                items << action->text();
        QCOMPARE(items, (QStringList{QStringLiteral("显示主窗口"), QStringLiteral("评价记录"),
                                     QStringLiteral("暂停自动评价"), QStringLiteral("开机自动启动"),
                                     QStringLiteral("打开日志文件夹"),
                                     QStringLiteral("导出诊断信息"), QStringLiteral("退出")}));
        const std::vector<tesmira::Cookie> before =
            session->desktop->window().shownShop().cookies().cookies();
        QVERIFY(!before.empty());
        menu.actions().last()->trigger();
        QCOMPARE(session->endRequests, 1);
        QVERIFY(session->desktop->window().shownShop().cookies().cookies().empty());
        // The session's cookies again, which nothing may clear after the end.
        for (const tesmira::Cookie& cookie : before)
            session->desktop->window().shownShop().cookies().put(cookie);
    }

    // The program ends once: a close that comes after the end (Alt+F4 while
    // the process goes) ends nothing more and clears nothing more.
    void aCloseAfterTheEndDoesNothingMore() {
        QVERIFY(!session->desktop->window().shownShop().cookies().cookies().empty());
        window().windowHandle()->close();  // what Alt+F4 or the taskbar's close sends
        QCOMPARE(session->endRequests, 1);
        QVERIFY(!session->desktop->window().shownShop().cookies().cookies().empty());
        QVERIFY(window().shownShop().handlers().closed());
    }

public slots:
    void fileOpened(const QUrl& url) { filesOpened << url; }

private slots:
    void cleanupTestCase() {
        session.reset();
        for (auto* process : {notificationArea.get(), windowManager.get()}) {
            if (process != nullptr) {
                process->terminate();
                process->waitForFinished(5000);
            }
        }
    }
};

QTEST_MAIN(SellerDesktop)
#include "seller_desktop_test.moc"
