// The windows given what the marketplace and the seller should not give
// them: an account name that is not valid GBK, an avatar that is no picture,
// a home page of several megabytes, and pastes past every box's rules. The
// program keeps working, and what it keeps stays within the boxes' limits.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QTest>
#include <QTextDocument>

#include "demo_scenario.h"
#include "desktop_session.h"
#include "settings/settings_lock.h"
#include "support/gbk_text.h"
#include "ui/gbk_qt.h"
#include "ui/settings_window.h"

namespace test = tesmira::test;
namespace ui = tesmira::ui;
using tesmira::test::gbk;

class HostileInput : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DesktopSession> session;
    tesmira::test::TemporaryDirectory folder;
    QString picture() const {
        return QString::fromStdString((folder.path() / "picture.png").string());
    }

private slots:
    void initTestCase() {
        marketsim::Scenario scenario = marketsim::demoScenario(20);
        // A lead byte followed by a byte no GBK character has, inside the name.
        scenario.account.accountName = gbk("星光") + "\x81\x7F" + gbk("小店");
        scenario.avatarBytes = std::string("GIF89a but not really a picture");
        scenario.homePagePadding = 6 * 1024 * 1024;
        // Buyers whose names are markup that would read a picture of the
        // test's folder, and one name of 4 MB.
        QImage(16, 16, QImage::Format_RGB32).save(picture());
        for (const auto& [id, name] :
             {std::pair{"3100000000009001", "<img src=\"" + picture().toStdString() + "\">"},
              std::pair{"3100000000009002", "b" + std::string(4 * 1024 * 1024, 'x')}}) {
            marketsim::SeedOrder order;
            order.orderId = id;
            order.buyerNick = name;
            order.dealSecondsAgo = 2 * 86400;
            scenario.orders.push_back(order);
        }
        session = std::make_unique<test::DesktopSession>(std::move(scenario));
    }

    void theSessionStartsAndTheListsFillAllTheSame() {
        QVERIFY(session->awaitLoginForm(30000));
        QCOMPARE(session->status(), QStringLiteral("请登录卖家帐号，自动评价尚未开始。"));
        session->logInThroughThePane();
        QTRY_VERIFY_WITH_TIMEOUT(test::isRunning(session->status()), 60000);
        ui::MainWindow& window = session->window();
        QCOMPARE(window.shownShop().pendingListView().topLevelItemCount(), 16);
        QCOMPARE(window.shownShop().ratedListView().topLevelItemCount(), 6);
        QVERIFY(window.titleLabel().text().startsWith(QStringLiteral("星光")));
        QVERIFY(window.settingsButton().isEnabled());
    }

    // A name is its characters, in the list and in its tooltip: the markup
    // reads no file; a 4 MB name is cut to 128 bytes.
    void buyerNamesAreShownAsTheirCharacters() {
        QTreeWidget& pending = session->window().shownShop().pendingListView();
        const auto row = [&](const char* id) {
            const auto found = pending.findItems(QString::fromLatin1(id), Qt::MatchExactly, 0);
            return found.isEmpty() ? nullptr : found.first();
        };
        QTreeWidgetItem* markup = row("3100000000009001");
        QVERIFY(markup != nullptr);
        const QString name = QStringLiteral("<img src=\"%1\">").arg(picture());
        QCOMPARE(markup->text(1), name);
        QTextDocument tip;
        tip.setHtml(markup->toolTip(1));
        QCOMPARE(tip.toPlainText(), name);
        QVERIFY(!tip.toHtml().contains(QStringLiteral("<img")));
        QTreeWidgetItem* plain = row("3100000000009002");
        QVERIFY(plain != nullptr);
        QCOMPARE(plain->text(1), QStringLiteral("b") + QString(127, QLatin1Char('x')));
    }

    void aNameThatCannotNameAFileWritesNoFile() {
        // The page's bad bytes reach the program as a character that no file
        // name may hold: the account's files are refused, the defaults hold.
        const auto& state = session->desktop->shop().state;
        QCOMPARE(state.goodRateText, gbk("欢迎光临！"));
        QCOMPARE(state.autoRateDays, 5);
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(session->settings.path()))
            files += entry.path().filename() != "Config.ini" &&
                     entry.path().filename() != tesmira::settingsLockFileName;
        QCOMPARE(files, 0);
    }

    // Pastes past what a box's save takes stay whole in the box: each save
    // refuses what it cannot take, with the reason, and saves nothing of
    // that submit; once the seller mends the boxes, the save takes them.
    void pastesPastTheRulesStayWholeAndTheSaveSaysWhy() {
        bool checked = false;
        test::whenModalOpens([&](QWidget* modal) {
            auto* settings = qobject_cast<ui::SettingsWindow*>(modal);
            QVERIFY(settings != nullptr);
            QClipboard* clipboard = QGuiApplication::clipboard();
            const auto saveSays = [&](const QString& reason) {
                QTest::mouseClick(&settings->saveSettingsButton(), Qt::LeftButton);
                QVERIFY2(settings->note().toolTip().contains(reason),
                         qPrintable(settings->note().toolTip()));
                QCOMPARE(session->desktop->shop().state.goodRateText, gbk("欢迎光临！"));
            };

            const QString goods = QString(QStringLiteral("好评")).repeated(2000);
            clipboard->setText(goods);
            settings->goodTextBox().selectAll();
            settings->goodTextBox().paste();
            QCOMPARE(settings->goodTextBox().toPlainText(), goods);
            clipboard->setText(QString(1000, 'x'));
            settings->badTextBox().selectAll();
            settings->badTextBox().paste();
            QCOMPARE(settings->badTextBox().toPlainText(), QString(1000, 'x'));
            clipboard->setText(QStringLiteral("abc-12.5"));
            settings->autoRateDaysBox().selectAll();
            settings->autoRateDaysBox().paste();
            QCOMPARE(settings->autoRateDaysBox().text(), QStringLiteral("abc-12.5"));
            clipboard->setText(QStringLiteral("订单 31000\n00001"));
            settings->presetOrderBox().paste();
            QVERIFY(!settings->presetOrderBox().text().isEmpty());

            saveSays(QStringLiteral("时限须为 1 到 15 的整数天"));
            QCOMPARE(settings->daysNote().text(),
                     QStringLiteral("天。须为 1 到 15 的整数天，未保存。"));
            settings->autoRateDaysBox().setText(QStringLiteral("7"));
            saveSays(QStringLiteral("每条好评最多 255 字节"));
            settings->goodTextBox().setPlainText(QString(QStringLiteral("好")).repeated(127));
            saveSays(QStringLiteral("通用差评最多 255 字节"));
            settings->badTextBox().setPlainText(QString(255, 'x'));
            // Taken: kept for this run, though the account's name can name no file.
            QTest::mouseClick(&settings->saveSettingsButton(), Qt::LeftButton);
            QVERIFY(
                settings->note().toolTip().contains(QStringLiteral("未能保存：设置文件无法写入")));
            QTest::mouseClick(&settings->savePresetButton(), Qt::LeftButton);
            QCOMPARE(settings->note().text(), QStringLiteral("订单号须为数字"));
            checked = true;
            settings->close();
        });
        QTest::mouseClick(&session->window().settingsButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal());
        QVERIFY(session->settle());
        QVERIFY(checked);
        const auto& state = session->desktop->shop().state;
        QCOMPARE(state.goodRateText.size(), std::size_t(254));
        QCOMPARE(state.badRateText, std::string(255, 'x'));
        QCOMPARE(state.autoRateDays, 7);
    }

    void theProgramGoesOnRatingWithTheTextsSaved() {
        QTreeWidget& pending = session->window().shownShop().pendingListView();
        const QString order = pending.topLevelItem(0)->text(0);
        test::selectOnly(pending, 0);
        const QPoint at = pending.visualItemRect(pending.topLevelItem(0)).center();
        QTest::mouseClick(pending.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(pending.viewport(), Qt::LeftButton, {}, at);
        QVERIFY(session->settle());
        const auto ratings = session->marketplace->site().ratings();
        QCOMPARE(ratings.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(ratings[0].orderId), order);
        QCOMPARE(ratings[0].rateContent, session->desktop->shop().state.goodRateText);
    }

    void cleanupTestCase() { session.reset(); }
};

QTEST_MAIN(HostileInput)
#include "hostile_input_test.moc"
