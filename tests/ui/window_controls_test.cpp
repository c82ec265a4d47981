// The windows' controls on their own: the report lists the handlers read and
// write, the settings boxes' input rules, the timers, the avatar's scaling and the cookie bridge
// between the panes and the program's own requests.

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "support/gbk_text.h"
#include "support/parked_chain.h"
#include "ui/bad_rating_dialog.h"
#include "ui/cookie_bridge.h"
#include "ui/gbk_qt.h"
#include "ui/order_list_control.h"
#include "ui/picture_scaler.h"
#include "ui/qt_translations.h"
#include "ui/small_controls.h"
#include "ui/whole_numbers.h"

using tesmira::Cookie;
using tesmira::CookieStore;
using tesmira::test::gbk;
namespace ui = tesmira::ui;

namespace {

std::vector<std::string> firstColumn(const tesmira::OrderList& list) {
    std::vector<std::string> ids;
    for (int row = 0; row < list.rowCount(); ++row)
        ids.push_back(list.cellText(row, 0));
    return ids;
}

Cookie cookie(std::string name, std::string value, std::string domain, bool hostOnly) {
    Cookie c;
    c.name = std::move(name);
    c.value = std::move(value);
    c.domain = std::move(domain);
    c.hostOnly = hostOnly;
    return c;
}

const Cookie* held(const std::vector<Cookie>& cookies, const std::string& name) {
    for (const Cookie& c : cookies)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The browser's cookie store takes changes once the profile has loaded a
// page; until then it holds them back.
bool loadOnePage(QWebEnginePage& page) {
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml("<p>shop</p>", QUrl("https://i.market.localhost/"));
    return loaded.wait(20000);
}

}  // namespace

class WindowControls : public QObject {
    Q_OBJECT

private slots:
    void theListFindsEveryRowByItsOrderNumberThroughInsertsDeletesAndSorts() {
        QTreeWidget view;
        ui::OrderListControl list(view, {{"a", 10, Qt::AlignLeft}, {"b", 10, Qt::AlignLeft}});
        for (const char* id : {"30", "10", "20", "40"})
            list.insertRow(0, id);
        list.setCellText(list.findRow("20"), 1, "2026-01-02");
        list.setCellText(list.findRow("10"), 1, "2026-01-03");
        list.setCellText(list.findRow("30"), 1, "2026-01-01");
        list.setCellText(list.findRow("40"), 1, "2026-01-04");
        QCOMPARE(firstColumn(list), (std::vector<std::string>{"40", "20", "10", "30"}));

        view.topLevelItem(list.findRow("10"))->setSelected(true);
        list.sortRows(1, [](std::string_view a, std::string_view b) { return a < b; });
        QCOMPARE(firstColumn(list), (std::vector<std::string>{"30", "20", "10", "40"}));
        for (const char* id : {"30", "20", "10", "40"})
            QCOMPARE(list.cellText(list.findRow(id), 0), std::string(id));
        // The selection moved with its row.
        QCOMPARE(list.selectedRows(), std::vector<int>{2});
        QCOMPARE(list.currentRow(), 2);

        list.deleteRow(list.findRow("20"));
        QCOMPARE(list.findRow("20"), -1);
        QCOMPARE(list.findRow("40"), 2);
        list.setCellText(list.findRow("40"), 0, "41");
        QCOMPARE(list.findRow("40"), -1);
        QCOMPARE(list.findRow("41"), 2);
        QCOMPARE(list.cellText(9, 0), std::string());
        QCOMPARE(list.cellText(0, 5), std::string());
    }

    void theListGivesBackExactlyTheBytesItWasGiven() {
        QTreeWidget view;
        ui::OrderListControl list(view, {{"a", 10, Qt::AlignLeft}, {"b", 10, Qt::AlignLeft}});
        // A buyer's nick in GBK, and bytes that are no GBK at all.
        const std::string nick = gbk("快乐的小猫咪");
        const std::string broken = "\x81\x20\xFF";
        list.insertRow(0, "1");
        list.setCellText(0, 1, nick);
        QCOMPARE(list.cellText(0, 1), nick);
        QCOMPARE(view.topLevelItem(0)->text(1), QStringLiteral("快乐的小猫咪"));
        list.setCellText(0, 1, broken);
        QCOMPARE(list.cellText(0, 1), broken);
        QCOMPARE(list.currentRow(), -1);
    }

    // A box holds what the seller typed, an input method's commit and a
    // paste alike, the characters GBK lacks too: what a command cannot take
    // it refuses with the reason (the settings window's own tests), rather
    // than dropping it on the way.
    void aBoxTellsWhetherItsTextCanGoOutAsTyped() {
        QCOMPARE(ui::toGbkExactly(QStringLiteral("1.5")), std::optional<std::string>("1.5"));
        QCOMPARE(ui::toGbkExactly(QStringLiteral("好评")), std::optional(gbk("好评")));
        QCOMPARE(ui::toGbkExactly(QStringLiteral("好评😀")), std::nullopt);
        QCOMPARE(ui::toGbkExactly(QStringLiteral("a\u2665b")), std::nullopt);
    }

    void aTimerSetAgainToItsIntervalKeepsRunningFromWhenItStarted() {
        ui::SchedulerControl loop;
        tesmira::HandlerQueue handlers(loop);
        int ticks = 0;
        ui::TimerControl timer(handlers, tesmira::handlerOf([&] { ++ticks; }));
        QCOMPARE(timer.interval(), 0);
        timer.setInterval(300);
        QTest::qWait(200);
        timer.setInterval(300);  // changes nothing: the tick still comes at 300
        QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 250);
        timer.setInterval(0);
        QCOMPARE(timer.interval(), 0);
        QTest::qWait(400);
        QCOMPARE(ticks, 1);
    }

    // While another handler holds the turn (it waits for the marketplace), a
    // timer keeps one tick waiting. Stopped or set anew meanwhile, that tick
    // goes; a tick that falls due after the timer was set anew waits in its
    // place, and is not lost with it.
    void aTimerKeepsOneTickWaitingForTheTurn_data() {
        QTest::addColumn<int>("setMeanwhile");    // what the waiting handler sets; -1 nothing
        QTest::addColumn<bool>("dueAgainAfter");  // the timer falls due after the setting
        QTest::addColumn<int>("ticksAfter");
        QTest::newRow("left alone: one tick for three") << -1 << false << 1;
        QTest::newRow("set again to its own interval") << 60000 << false << 1;
        QTest::newRow("stopped") << 0 << false << 0;
        QTest::newRow("set anew") << 30000 << false << 0;
        QTest::newRow("set anew, then due") << 30000 << true << 1;
    }

    void aTimerKeepsOneTickWaitingForTheTurn() {
        QFETCH(int, setMeanwhile);
        QFETCH(bool, dueAgainAfter);
        QFETCH(int, ticksAfter);
        ui::SchedulerControl loop;
        tesmira::HandlerQueue handlers(loop);
        int ticks = 0;
        ui::TimerControl timer(handlers, tesmira::handlerOf([&] { ++ticks; }));
        timer.setInterval(60000);
        std::coroutine_handle<> exchange;
        handlers.run([&] { return tesmira::test::holdTheTurn(exchange); });
        for (int n = 0; n < 3; ++n)
            timer.tickNow();  // as the timer gives its ticks
        QCOMPARE(ticks, 0);
        if (setMeanwhile >= 0)
            timer.setInterval(setMeanwhile);
        if (dueAgainAfter)
            timer.tickNow();
        handlers.continueChain(exchange);
        QTRY_VERIFY_WITH_TIMEOUT(handlers.idle(), 5000);
        QTest::qWait(50);
        QCOMPARE(ticks, ticksAfter);
    }

    void theAvatarIsScaledIntoBottomUpBlueGreenRedRows() {
        QImage avatar(80, 80, QImage::Format_ARGB32);
        avatar.fill(QColor(255, 0, 0));
        for (int x = 0; x < 80; ++x)
            for (int y = 0; y < 40; ++y)
                avatar.setPixelColor(x, y, QColor(0, 0, 0, 0));  // a transparent top half
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        avatar.save(&buffer, "PNG");
        const ui::PictureScalerControl scaler;
        const std::string pixels = scaler.iconPixels(std::string_view(png.constData(), png.size()));
        QCOMPARE(pixels.size(), std::size_t(32 * 32 * 3));
        // The first row written is the picture's bottom: red, as blue-green-red.
        QCOMPARE(pixels.substr(0, 3), std::string("\x00\x00\xFF", 3));
        // The last row is the top, transparent, drawn on white.
        QCOMPARE(pixels.substr(pixels.size() - 3), std::string("\xFF\xFF\xFF"));
        const std::string blank = scaler.iconPixels("no picture");
        QCOMPARE(blank, std::string(32 * 32 * 3, '\xFF'));
    }

    void cookiesCrossBothWaysWithTheirFlags_data() {
        QTest::addColumn<bool>("hostOnly");
        QTest::addColumn<bool>("secure");
        QTest::addColumn<bool>("httpOnly");
        QTest::addColumn<bool>("expires");
        QTest::addColumn<QString>("sameSite");
        QTest::newRow("a host-only session cookie") << true << false << false << false << "";
        QTest::newRow("a domain cookie, secure and HttpOnly")
            << false << true << true << false << "Strict";
        QTest::newRow("a lasting domain cookie") << false << false << false << true << "Lax";
        QTest::newRow("a cross-site cookie") << false << true << false << false << "None";
    }

    void cookiesCrossBothWaysWithTheirFlags() {
        QFETCH(bool, hostOnly);
        QFETCH(bool, secure);
        QFETCH(bool, httpOnly);
        QFETCH(bool, expires);
        QFETCH(QString, sameSite);
        Cookie c =
            cookie("k", "v1", hostOnly ? "i.market.localhost" : "market.localhost", hostOnly);
        c.path = "/trade";
        c.secure = secure;
        c.httpOnly = httpOnly;
        if (expires)
            c.expires = 4102444800;  // 2100-01-01
        c.sameSite = sameSite.toStdString();
        QCOMPARE(ui::cookieOf(ui::networkCookieOf(c)), c);

        // Through a real browser store and back.
        QWebEngineProfile profile;
        QWebEnginePage page(&profile);
        QVERIFY(loadOnePage(page));
        CookieStore shop;
        ui::CookieBridge bridge(*profile.cookieStore(), shop);
        shop.put(c);
        QTRY_VERIFY_WITH_TIMEOUT(held(bridge.browserCookies(), "k") != nullptr, 5000);
        // The browser's store in Qt 6.4 reports no SameSite of its cookies:
        // the bridge carries what it is given, the rest must match.
        Cookie reported = *held(bridge.browserCookies(), "k");
        if (reported.sameSite.empty())
            reported.sameSite = c.sameSite;
        QCOMPARE(reported, c);
        QCOMPARE(shop.cookies().size(), std::size_t(1));
    }

    void theStoresStayTheSameWithoutEchoesOrLateReportsUndoingNewerValues() {
        QWebEngineProfile profile;
        QWebEnginePage page(&profile);
        QVERIFY(loadOnePage(page));
        CookieStore shop;
        ui::CookieBridge bridge(*profile.cookieStore(), shop);
        // Three quick changes: the browser's late reports of the first two
        // must not bring an older value back.
        shop.put(cookie("session", "1", "market.localhost", false));
        shop.put(cookie("session", "2", "market.localhost", false));
        shop.put(cookie("session", "3", "market.localhost", false));
        QTest::qWait(500);
        QCOMPARE(shop.cookies().size(), std::size_t(1));
        QCOMPARE(shop.cookies()[0].value, std::string("3"));
        QTRY_VERIFY_WITH_TIMEOUT(held(bridge.browserCookies(), "session") &&
                                     held(bridge.browserCookies(), "session")->value == "3",
                                 5000);

        // A cookie the page sets comes over to the program.
        profile.cookieStore()->setCookie(
            ui::networkCookieOf(cookie("fromPage", "p", "login.market.localhost", true)),
            QUrl("https://login.market.localhost/"));
        QTRY_VERIFY_WITH_TIMEOUT(held(shop.cookies(), "fromPage") != nullptr, 5000);

        // Removing in the program removes in the browser, and stays removed.
        shop.remove(shop.cookies()[0]);
        QTRY_VERIFY_WITH_TIMEOUT(held(bridge.browserCookies(), "session") == nullptr, 5000);
        QTest::qWait(300);
        QVERIFY(held(shop.cookies(), "session") == nullptr);
        QVERIFY(held(shop.cookies(), "fromPage") != nullptr);
    }

    // Last of the cases: the translations stay installed in the application.
    // On a Chinese desktop Qt's own texts speak Chinese: the file dialog's
    // buttons and a text box's context menu.
    void qtsOwnTextsFollowTheDesktopsLanguage() {
        QVERIFY(!ui::installQtTranslations(QLocale(QStringLiteral("tlh"))));  // none for it
        QVERIFY(ui::installQtTranslations(QLocale(QLocale::Chinese, QLocale::China)));
        QFileDialog dialog(nullptr, QString(), QString(), QString());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        QStringList buttons;
        for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
            buttons << button->text();
        QVERIFY2(buttons.join(' ').contains(QStringLiteral("保存")), qPrintable(buttons.join(' ')));
        QLineEdit box;
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        QStringList items;
        for (QAction* action : menu->actions())
            items << action->text();
        QVERIFY2(items.join(' ').contains(QStringLiteral("复制")), qPrintable(items.join(' ')));
    }

    // Nineteen digits show whole in the lists' first column and in the order
    // box, in every face the desktop may give them.
    void orderNumbersShowWholeInEveryFace() {
        const QString longest(ui::longestOrderDigits, QChar('9'));
        for (const QString& family : QFontDatabase::families()) {
            for (const int pixels : {11, 14}) {
                QFont font(family);
                font.setPixelSize(pixels);
                QTreeWidget view;
                view.setFont(font);
                ui::OrderListControl list(
                    view, {{"订单编号", 110, Qt::AlignLeft}, {"买家名称", 150, Qt::AlignLeft}});
                ui::fitOrderNumbers(view, 1);
                QVERIFY2(view.columnWidth(0) >= ui::cellWidthFor(view, longest),
                         qPrintable(family));
                QCOMPARE(view.columnWidth(0) + view.columnWidth(1),
                         260);  // the list keeps its width

                QLineEdit box;
                box.setFont(font);
                box.setStyleSheet(QStringLiteral("border: 1px solid black;"));
                box.resize(120, 28);
                ui::fitDigits(box, ui::longestOrderDigits);
                box.setText(longest);
                box.show();
                QVERIFY(QTest::qWaitForWindowExposed(&box));
                box.setCursorPosition(longest.size());
                const QRect inside = box.contentsRect();
                QVERIFY2(box.cursorPositionAt(QPoint(inside.left() + 1, inside.center().y())) == 0,
                         qPrintable(family + QStringLiteral(": the first digit scrolled away")));
            }
        }
    }

    // Enter presses the bad-rating question's button that has the focus;
    // on the list it rates nobody.
    void enterPressesTheFocusedButtonOfTheBadRatingQuestion() {
        const std::vector<tesmira::BadRatingToConfirm> ratings{
            {"3100000000000001", gbk("张三丰"), gbk("质量差")}};
        struct Case {
            const char* what;
            int focus;  // 0: the list, 1: 差评, 2: 取消
            std::optional<int> result;
        };
        const Case cases[] = {
            {"on the list", 0, std::nullopt},
            {"on 差评", 1, QDialog::Accepted},
            {"on 取消", 2, QDialog::Rejected},
        };
        for (const Case& c : cases) {
            ui::BadRatingDialog question(ratings, nullptr);
            QSignalSpy finished(&question, &QDialog::finished);
            question.show();
            QVERIFY(QTest::qWaitForWindowExposed(&question));
            QWidget* focus = c.focus == 0   ? static_cast<QWidget*>(&question.ratingsView())
                             : c.focus == 1 ? &question.rateButton()
                                            : &question.cancelButton();
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Return);
            QCOMPARE(finished.count(), c.result ? 1 : 0);
            if (c.result)
                QCOMPARE(finished.first().first().toInt(), *c.result);
            else
                QVERIFY2(question.isVisible(), c.what);
        }
    }
};

QTEST_MAIN(WindowControls)
#include "window_controls_test.moc"
