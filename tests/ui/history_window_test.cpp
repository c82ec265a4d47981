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
        window = std::make_unique<ui::HistoryWindow>(*counting, clock);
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
            name->setText(file);
            static_cast<QDialog*>(dialog)->accept();  // as its save button does
        });
        QTest::mouseClick(&window->exportButton(), Qt::LeftButton);
        QVERIFY(test::awaitModal());
        const std::string csv = tesmira::readFileOrEmpty(file.toStdString());
        QVERIFY(csv.starts_with("\xEF\xBB\xBF时间,订单编号,买家,评价,来源,结果,内容,原因,店铺\r\n"));
        QCOMPARE(std::count(csv.begin(), csv.end(), '\r'), 6);  // the titles and five rows
        QVERIFY(csv.find(",快乐的小猫咪,") != std::string::npos);
        QVERIFY(csv.find(",\"差评：拍下不付款, 说\"\"好\"\"\n又反悔\",") != std::string::npos);
        QVERIFY(csv.find(",回答中没有“评价成功”,星光小店\r\n") != std::string::npos);  // today's failure
        QVERIFY(window->note().text().contains(QStringLiteral("已导出 5 条")));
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
        QCOMPARE(window->model().rowCount(), 20020);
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
