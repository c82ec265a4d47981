// The history window over a real journal: its filters and search, the CSV
// its button writes, and pages fetched only as the table scrolls.

#include "ui/history_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include "desktop_session.h"
#include "journal/sqlite_journal.h"
#include "settings/settings_file.h"
#include "support/fixed_clock.h"
#include "support/temporary_directory.h"

namespace test = tesmira::test;
namespace ui = tesmira::ui;
using tesmira::HistoryFilter;
using tesmira::JournalEntry;
using tesmira::RatingOutcome;
using tesmira::RatingSource;

namespace {

// The journal as the window uses it, counting the entries it hands out.
class CountingJournal final : public tesmira::RatingJournal {
public:
    explicit CountingJournal(tesmira::RatingJournal& journal) : journal_(journal) {}
    bool record(JournalEntry& entry) override { return journal_.record(entry); }
    bool confirmed(std::string_view account, std::string_view orderId) override {
        return journal_.confirmed(account, orderId);
    }
    std::int64_t count(const HistoryFilter& filter) override { return journal_.count(filter); }
    std::vector<JournalEntry> page(const HistoryFilter& filter, std::int64_t offset,
                                   int limit) override {
        auto entries = journal_.page(filter, offset, limit);
        handedOut += static_cast<std::int64_t>(entries.size());
        return entries;
    }
    void each(const HistoryFilter& filter,
              const std::function<bool(const JournalEntry&)>& visit) override {
        journal_.each(filter, visit);
    }
    std::vector<std::string> accounts() override { return journal_.accounts(); }
    std::int64_t handedOut = 0;

private:
    tesmira::RatingJournal& journal_;
};

const tesmira::LocalTime now = tesmira::localTimeOf(2026, 12, 11, 15, 30);

JournalEntry attempt(int daysAgo, int n, RatingOutcome outcome, std::string buyer) {
    JournalEntry entry;
    entry.time = now.secondsSinceEpoch - daysAgo * 86400 - n * 60;
    entry.account = "星光小店";
    entry.orderId = "31000000000" + std::to_string(10000 + n);
    entry.buyerName = std::move(buyer);
    entry.good = n % 4 != 0;
    entry.source = n % 3 == 0 ? RatingSource::orderMenu : RatingSource::automatic;
    entry.text = entry.good ? "欢迎光临！" : "差评：拍下不付款, 说\"好\"\n又反悔";
    entry.outcome = outcome;
    if (outcome != RatingOutcome::confirmed)
        entry.cause = "回答中没有“评价成功”";
    return entry;
}

// The orders the two shops list now: 星光小店 rates under 5 days left, 月光小铺
// under 9. A period ends 15 days after the deal.
std::vector<tesmira::ListedOrders> listed() {
    const auto dealt = [](int month, int day, int hour) {
        return tesmira::localTimeOf(2026, month, day, hour, 0);
    };
    return {
        {"星光小店", {dealt(11, 26, 18), dealt(11, 26, 20), dealt(11, 30, 10), dealt(12, 5, 9)}, 5},
        {"月光小铺", {dealt(11, 30, 12), dealt(12, 8, 9)}, 9},
    };
}

}  // namespace

class HistoryWindowTest : public QObject {
    Q_OBJECT

    test::TemporaryDirectory directory;
    std::unique_ptr<tesmira::SqliteJournal> journal;
    std::unique_ptr<CountingJournal> counting;
    test::FixedClock clock{now};
    std::unique_ptr<ui::HistoryWindow> window;

private slots:
    void initTestCase() {
        journal =
            std::make_unique<tesmira::SqliteJournal>(tesmira::journalFileIn(directory.path()));
        QVERIFY(journal->available());
        // Three days back: 5 attempts a day, one of each day's refused; today's
        // first buyer has a Chinese name to search for.
        for (int daysAgo = 9; daysAgo >= 0; daysAgo -= 3) {
            for (int n = 5; n >= 1; --n) {
                JournalEntry entry =
                    attempt(daysAgo, n, n == 2 ? RatingOutcome::refused : RatingOutcome::confirmed,
                            n == 1 ? "快乐的小猫咪" : "buyer" + std::to_string(n));
                QVERIFY(journal->record(entry));
            }
        }
        counting = std::make_unique<CountingJournal>(*journal);
        window = std::make_unique<ui::HistoryWindow>(*counting, clock, [] { return listed(); });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void theFiltersAndTheSearchChooseTheRows() {
        struct Case {
            int period;  // today, 7 days, all
            bool failuresOnly;
            QString search;
            int rows;
        };
        const Case cases[] = {
            {2, false, "", 20},
            {0, false, "", 5},
            {1, false, "", 15},
            {2, true, "", 4},
            {0, true, "", 1},
            {2, false, "小猫咪", 4},
            {2, false, "3100000000010005", 4},
            {0, false, "buyer3", 1},
        };
        for (const Case& c : cases) {
            window->period().setCurrentIndex(c.period);
            window->failuresOnly().setChecked(c.failuresOnly);
            window->search().setText(c.search);
            QTRY_COMPARE_WITH_TIMEOUT(window->model().rowCount(), c.rows, 5000);
        }
        window->search().clear();
        window->failuresOnly().setChecked(false);
        window->period().setCurrentIndex(2);
        QTRY_COMPARE_WITH_TIMEOUT(window->model().rowCount(), 20, 5000);
        // Newest first, a refused attempt in its own colour.
        const auto cell = [&](int row, int column) {
            return window->model().index(row, column).data().toString();
        };
        QCOMPARE(cell(0, 2), QStringLiteral("快乐的小猫咪"));
        QCOMPARE(cell(0, 0), QStringLiteral("2026-12-11 15:29:00"));
        QCOMPARE(cell(1, 5), QStringLiteral("被拒绝"));
        QCOMPARE(cell(1, 7), QStringLiteral("回答中没有“评价成功”"));  // why it failed
        QCOMPARE(cell(0, 7), QString());
        QVERIFY(window->model().index(1, 5).data(Qt::ForegroundRole).isValid());
        QVERIFY(!window->model().index(0, 5).data(Qt::ForegroundRole).isValid());
        test::saveScreenshot(*window, "history-window.png");
    }

    // A CSV when the seller picks it: the name typed without its ending
    // takes the kind chosen.
    void theExportButtonWritesTheRowsShownAsCsv() {
        window->period().setCurrentIndex(0);  // today
        QTRY_COMPARE_WITH_TIMEOUT(window->model().rowCount(), 5, 5000);
        const QString file = QString::fromStdString((directory.path() / "today.csv").string());
        test::whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            // Typed into the name box, as a seller does: selectFile() leaves
            // the box alone once it has the focus, which it takes as the
            // dialog becomes active, at a moment of the window system's.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            // The workbook is offered first.
            QCOMPARE(dialog->nameFilters().first(), QStringLiteral("工作簿 (*.xlsx)"));
            QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("工作簿 (*.xlsx)"));
            dialog->selectNameFilter(QStringLiteral("CSV (*.csv)"));
            emit dialog->filterSelected(QStringLiteral("CSV (*.csv)"));
            name->setText(file.chopped(4));
            static_cast<QDialog*>(dialog)->accept();  // as its save button does
        });
        QTest::mouseClick(&window->exportButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal());
        const std::string csv = tesmira::readFileOrEmpty(file.toStdString());
        QVERIFY(
            csv.starts_with("\xEF\xBB\xBF时间,订单编号,买家,评价,来源,结果,内容,原因,店铺\r\n"));
        QCOMPARE(std::count(csv.begin(), csv.end(), '\r'), 6);  // the titles and five rows
        QVERIFY(csv.find(",快乐的小猫咪,") != std::string::npos);
        QVERIFY(csv.find(",\"差评：拍下不付款, 说\"\"好\"\"\n又反悔\",") != std::string::npos);
        QVERIFY(csv.find(",回答中没有“评价成功”,星光小店\r\n") !=
                std::string::npos);  // today's failure
        QVERIFY(window->note().text().contains(QStringLiteral("已导出 5 条")));
    }

    // The workbook, as the dialog offers it first: a zip of the rows shown.
    void theExportButtonWritesAWorkbookByDefault() {
        window->period().setCurrentIndex(0);
        QTRY_COMPARE_WITH_TIMEOUT(window->model().rowCount(), 5, 5000);
        const QString file = QString::fromStdString((directory.path() / "today").string());
        test::whenModalOpens([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setText(file);
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(&window->exportButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal());
        const std::string workbook = tesmira::readFileOrEmpty(file.toStdString() + ".xlsx");
        QVERIFY(workbook.starts_with("PK\x03\x04"));
        QVERIFY2(window->note().text().contains(QStringLiteral("已导出 5 条")),
                 qPrintable(window->note().text()));
    }

    // With a second shop in the journal, the shop filter shows, and the
    // table, its shop column and the ratings chart follow it; a hover over a
    // day tells its figures.
    void theShopFilterAndTheRatingsChart() {
        window->period().setCurrentIndex(2);
        window->refresh();
        QVERIFY(window->shop().isHidden());
        for (int n = 1; n <= 3; ++n) {
            JournalEntry entry = attempt(1, 100 + n, RatingOutcome::confirmed, "乙店买家");
            entry.account = "月光小铺";
            QVERIFY(journal->record(entry));
        }
        window->refresh();
        QVERIFY(!window->shop().isHidden());
        QCOMPARE(window->shop().count(), 3);
        QCOMPARE(window->shop().itemText(0), QStringLiteral("全部店铺"));
        QCOMPARE(window->model().rowCount(), 23);
        window->shop().setCurrentIndex(window->shop().findText(QStringLiteral("月光小铺")));
        QTRY_COMPARE_WITH_TIMEOUT(window->model().rowCount(), 3, 5000);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(window->model().index(row, 8).data().toString(), QStringLiteral("月光小铺"));
        // Yesterday's bar: that shop's three good ratings.
        const auto& days = window->ratingsChart().days();
        QCOMPARE(days.back().day, tesmira::startOfDay(now));
        QCOMPARE(days[28].goodConfirmed, 3);
        int others = 0;
        for (const tesmira::RatingDay& day : days)
            others += day.badConfirmed + day.failed + day.goodConfirmed;
        QCOMPARE(others, 3);

        window->tabs().setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(&window->ratingsChart()));
        tesmira::ui::RatingsChart& chart = window->ratingsChart();
        const QString yesterday = [&] {
            for (int x = 0; x < chart.width(); ++x)
                if (chart.figuresAt({x, chart.height() / 2}).startsWith(QStringLiteral("12-10")))
                    return chart.figuresAt({x, chart.height() / 2});
            return QString();
        }();
        QCOMPARE(yesterday, QStringLiteral("12-10：好评 3，差评 0，失败 0"));
        QVERIFY(chart.figuresAt({0, 0}).isEmpty());

        // Every shop again: the day of the fixture's attempts three days ago.
        window->shop().setCurrentIndex(0);
        QTRY_COMPARE_WITH_TIMEOUT(window->model().rowCount(), 23, 5000);
        QCOMPARE(window->ratingsChart().days()[26].goodConfirmed, 3);  // n 5, 3, 1 of 1..5
        QCOMPARE(window->ratingsChart().days()[26].badConfirmed, 1);   // n 4
        QCOMPARE(window->ratingsChart().days()[26].failed, 1);         // n 2, refused
        test::saveScreenshot(*window, "history-charts.png");
        window->tabs().setCurrentIndex(0);
    }

    // The orders listed now, by the day they fall due, for the shop chosen,
    // each shop's threshold marked; a hover tells the day's orders and when
    // automatic rating takes them.
    void theDueChartCountsTheListedOrders() {
        window->shop().setCurrentIndex(0);
        window->refresh();
        const tesmira::DueOrders& due = window->dueChart().due();
        QCOMPARE(due.days[0].day, tesmira::startOfDay(now));
        QCOMPARE(due.days[0].orders, 2);   // 11-26 18:00 and 20:00 end this evening
        QCOMPARE(due.days[4].orders, 2);   // 11-30 10:00 and 12:00 end 12-15
        QCOMPARE(due.days[9].orders, 1);   // 12-05 ends 12-20
        QCOMPARE(due.days[12].orders, 1);  // 12-08 ends 12-23
        window->shop().setCurrentIndex(window->shop().findText(QStringLiteral("月光小铺")));
        QTRY_COMPARE_WITH_TIMEOUT(window->dueChart().due().days[4].orders, 1, 5000);
        QCOMPARE(window->dueChart().due().days[12].orders, 1);
        window->tabs().setCurrentIndex(1);
        tesmira::ui::DueChart& chart = window->dueChart();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QStringList hovers;
        for (int x = 0; x < chart.width(); ++x) {
            const QString figures = chart.figuresAt({x, chart.height() / 2});
            if (!figures.isEmpty() && !hovers.contains(figures))
                hovers << figures;
        }
        QCOMPARE(hovers.size(), 15);
        QVERIFY(hovers.contains(QStringLiteral("12-15 到期：1 个订单，下次自动评价时评价")));
        QVERIFY(hovers.contains(QStringLiteral("12-23 到期：1 个订单，约 12-14 自动评价")));
        QVERIFY(hovers.contains(QStringLiteral("12-12 到期：0 个订单")));
        window->shop().setCurrentIndex(0);
        window->tabs().setCurrentIndex(0);
    }

    // A journal of many thousands opens without fetching them, and scrolling
    // to its end fetches the last pages only.
    void aLongJournalIsFetchedAPageAtATime() {
        for (int n = 0; n < 20000; ++n) {
            JournalEntry entry = attempt(20, n, RatingOutcome::confirmed, "b");
            QVERIFY(journal->record(entry));
        }
        window->period().setCurrentIndex(2);
        counting->handedOut = 0;
        window->refresh();
        QCOMPARE(window->model().rowCount(), 20023);
        QApplication::processEvents();
        window->table().scrollToBottom();
        QTRY_VERIFY_WITH_TIMEOUT(window->table().verticalScrollBar()->value() ==
                                     window->table().verticalScrollBar()->maximum(),
                                 5000);
        QApplication::processEvents();
        QVERIFY(!window->model().index(20019, 1).data().toString().isEmpty());
        QVERIFY2(counting->handedOut < 2000, qPrintable(QString::number(counting->handedOut)));
    }
};

QTEST_MAIN(HistoryWindowTest)
#include "history_window_test.moc"
