// The journal on real SQLite files: what it keeps and finds again, across a
// restart; a damaged file kept aside; a disk it cannot write.

#include "journal/sqlite_journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "settings/settings_file.h"
#include "support/temporary_directory.h"
#include "support/write_protection.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;

// Every entry made here carries a text with a comma, double quotes and a newline, so reading it
// back through page() shows such characters come back unchanged; source and good are the same for
// every entry made here.
JournalEntry entry(std::int64_t time, std::string account, std::string orderId, std::string buyer,
                   RatingOutcome outcome) {
    JournalEntry e;
    e.time = time;
    e.account = std::move(account);
    e.orderId = std::move(orderId);
    e.buyerName = std::move(buyer);
    e.outcome = outcome;
    e.text = "谢谢, \"好\"\n再来";
    e.source = RatingSource::orderMenu;
    e.good = false;
    return e;
}

// Each test gets its own temporary directory, and the journal sits in a "Tesmira" subdirectory
// that does not exist yet, so the first opening in a test has to make it.
class Journal : public testing::Test {
protected:
    test::TemporaryDirectory directory;
    fs::path file = journalFileIn(directory.path() / "Tesmira");
};

TEST_F(Journal, KeepsEveryAttemptAndFindsThemByFilterNewestFirst) {
    SqliteJournal journal(file);
    ASSERT_TRUE(journal.available());
    std::vector<JournalEntry> written = {
        entry(1000, "星光小店", "3100000000000001", "春风十里", RatingOutcome::confirmed),
        entry(2000, "星光小店", "3100000000000002", "张三丰", RatingOutcome::refused),
        entry(3000, "隔壁小铺", "3100000000000003", "春风十里", RatingOutcome::noAnswer),
        entry(4000, "星光小店", "3100000000000014", "100%_buyer", RatingOutcome::confirmed),
    };
    for (JournalEntry& e : written)
        ASSERT_TRUE(journal.record(e));
    // Ids follow the order of recording with no gaps: four records give the first id plus 3.
    EXPECT_EQ(written[3].id, written[0].id + 3);

    // Each case also checks that count() agrees with page() for the same filter; substr(14) keeps
    // the last two digits of the 16-digit order number.
    const auto ids = [&](const HistoryFilter& filter) {
        std::vector<std::string> found;
        for (const JournalEntry& e : journal.page(filter, 0, 100))
            found.push_back(e.orderId.substr(14));
        EXPECT_EQ(journal.count(filter), static_cast<std::int64_t>(found.size()));
        return found;
    };
    struct Case {
        const char* what;
        HistoryFilter filter;
        std::vector<std::string> ids;
    };
    // "00000001" matches 3100000000000001 and 3100000000000014, which holds it too; "0%_" must
    // match only the buyer "100%_buyer", since read as SQL LIKE wildcards it would match every
    // order number. Failures are the refused and noAnswer attempts.
    const Case cases[] = {
        {"all, newest first", {}, {"14", "03", "02", "01"}},
        {"since a time", {.since = 2000}, {"14", "03", "02"}},
        {"one account", {.account = "隔壁小铺"}, {"03"}},
        {"failures only", {.failuresOnly = true}, {"03", "02"}},
        {"confirmed only", {.confirmedOnly = true}, {"14", "01"}},
        {"part of an order number", {.search = "00000001"}, {"14", "01"}},
        {"part of a buyer's name", {.search = "十里"}, {"03", "01"}},
        {"a percent sign as it stands", {.search = "0%_"}, {"14"}},
        {"nothing", {.search = "nobody"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(c.filter), c.ids) << c.what;

    // The second argument is an offset into the newest-first order, not a page number: skipping
    // one of 14, 03, 02, 01 and taking two gives 03 and 02.
    const auto second = journal.page({}, 1, 2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].orderId, "3100000000000003");
    const JournalEntry& back = second[1];
    EXPECT_EQ(back.time, 2000);
    EXPECT_EQ(back.account, "星光小店");
    EXPECT_EQ(back.buyerName, "张三丰");
    EXPECT_EQ(back.text, "谢谢, \"好\"\n再来");
    EXPECT_EQ(back.source, RatingSource::orderMenu);
    EXPECT_FALSE(back.good);
    EXPECT_EQ(back.outcome, RatingOutcome::refused);

    // The shops the history can be filtered by, each once, a name that is
    // another's beginning too.
    EXPECT_EQ(journal.accounts(), (std::vector<std::string>{"星光小店", "隔壁小铺"}));
    // accounts() lists each shop once in sorted order; "星光" is the beginning of "星光小店", yet it is
    // listed as its own shop and comes first.
    JournalEntry prefix = entry(5000, "星光", "3100000000000015", "b", RatingOutcome::confirmed);
    ASSERT_TRUE(journal.record(prefix));
    EXPECT_EQ(journal.accounts(), (std::vector<std::string>{"星光", "星光小店", "隔壁小铺"}));
}

// The inner scope closes the first journal before the reopening, so the second one can only know
// what reached the file.
TEST_F(Journal, AConfirmedRatingIsKnownAfterARestart) {
    {
        SqliteJournal journal(file);
        JournalEntry rated =
            entry(1, "星光小店", "3100000000000001", "x", RatingOutcome::confirmed);
        JournalEntry refused =
            entry(2, "星光小店", "3100000000000002", "x", RatingOutcome::refused);
        ASSERT_TRUE(journal.record(rated));
        ASSERT_TRUE(journal.record(refused));
    }
    SqliteJournal reopened(file);
    // confirmed() needs the account and the order number together, and a refused attempt does not
    // count.
    EXPECT_TRUE(reopened.confirmed("星光小店", "3100000000000001"));
    EXPECT_FALSE(reopened.confirmed("星光小店", "3100000000000002")) << "only refused";
    EXPECT_FALSE(reopened.confirmed("隔壁小铺", "3100000000000001")) << "another account's";
    EXPECT_TRUE(reopened.intact());
}

// A journal written before failures kept their cause: its rows stay, read
// with no cause, and the attempts after the upgrade keep theirs, across a
// restart.
TEST_F(Journal, AJournalOfTheVersionBeforeCausesIsUpgradedWithItsRows) {
    // A ratings table without a cause column, holding one row, is built by hand; opening it with
    // SqliteJournal must keep that row and let new attempts store a cause.
    fs::create_directories(file.parent_path());
    sqlite3* old = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &old), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(old,
                           "CREATE TABLE ratings (id INTEGER PRIMARY KEY, time INTEGER NOT NULL,"
                           " account TEXT NOT NULL, order_id TEXT NOT NULL, buyer TEXT NOT NULL,"
                           " good INTEGER NOT NULL, source TEXT NOT NULL, outcome TEXT NOT NULL,"
                           " text TEXT NOT NULL);"
                           "INSERT INTO ratings VALUES (1, 100, '星光小店', '3100000000000001',"
                           " '张三丰', 1, 'automatic', 'noAnswer', '欢迎光临！');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(old);
    {
        SqliteJournal journal(file);
        JournalEntry timedOut =
            entry(200, "星光小店", "3100000000000002", "x", RatingOutcome::noAnswer);
        timedOut.cause = "连接超时";
        ASSERT_TRUE(journal.record(timedOut));
    }
    SqliteJournal reopened(file);
    // Newest first: the attempt at time 200 with its cause, then the old row at time 100, whose
    // cause reads empty.
    const std::vector<JournalEntry> entries = reopened.page({}, 0, 10);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].cause, "连接超时");
    EXPECT_EQ(entries[1].orderId, "3100000000000001");
    EXPECT_EQ(entries[1].text, "欢迎光临！");
    EXPECT_EQ(entries[1].cause, "");
    EXPECT_TRUE(reopened.intact());
}

// Another connection (the command line's export, a seller's tool) holding the
// journal: at start-up it is opened again at the next attempt; an attempt
// that meets it busy waits in memory, counts as confirmed, and is written
// once the database is free.
TEST_F(Journal, ABusyJournalIsTriedAgainAndKeepsWhatWaits) {
    { SqliteJournal made(file); }
    // A second connection in exclusive locking mode opens a transaction, and a DELETE that matches
    // no row makes it touch the file, so the journal opened next finds the database held.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "DELETE FROM ratings WHERE 0", nullptr, nullptr, nullptr),
              SQLITE_OK);
    SqliteJournal journal(file);
    EXPECT_FALSE(journal.available()) << "held at start-up";
    // Committing and going back to normal locking, then closing, frees the file; the next record()
    // opens the journal again.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT; PRAGMA locking_mode=NORMAL;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    JournalEntry first = entry(1, "星光小店", "3100000000000001", "x", RatingOutcome::confirmed);
    EXPECT_TRUE(journal.record(first)) << "opened again";
    EXPECT_TRUE(journal.available());

    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE holds the write lock, so the next record cannot be written: it waits in
    // memory, record() still returns true, and confirmed() and accounts() answer from the waiting
    // entry too.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    JournalEntry second = entry(2, "隔壁小铺", "3100000000000002", "x", RatingOutcome::confirmed);
    EXPECT_TRUE(journal.record(second));
    EXPECT_EQ(journal.waiting(), 1u);
    EXPECT_TRUE(journal.confirmed("隔壁小铺", "3100000000000002"));
    EXPECT_EQ(journal.accounts(), (std::vector<std::string>{"星光小店", "隔壁小铺"}))
        << "the shop of an attempt that waits";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    // With the lock gone, the next record writes what waited before itself, so the newest-first
    // page reads 03, 02, 01 and nothing is left waiting.
    JournalEntry third = entry(3, "星光小店", "3100000000000003", "x", RatingOutcome::refused);
    EXPECT_TRUE(journal.record(third));
    EXPECT_EQ(journal.waiting(), 0u);
    const std::vector<JournalEntry> entries = journal.page({}, 0, 10);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].orderId, "3100000000000003");
    EXPECT_EQ(entries[1].orderId, "3100000000000002") << "in the order they came";
}

// A file that is no journal, or a damaged one, is the seller's record all the
// same: it is moved aside whole, and a new journal begins, with the attempt
// that found the damage.
TEST_F(Journal, ADamagedFileIsKeptAsideAndANewJournalBegins) {
    struct Damage {
        const char* name;
        // Zero overwrites the whole file, header included; 4096 keeps the first page with its
        // header and schema and overwrites only the pages that hold the tables.
        std::size_t keptBytes;  // the file's first bytes left as they were
    };
    // A journal's first page holds its header and its schema; its tables
    // begin on the second page.
    for (const Damage damage : {Damage{"no database at all", 0}, Damage{"damaged pages", 4096}}) {
        SCOPED_TRACE(damage.name);
        // Each damage case starts without a directory; 300 records make the file larger than three
        // pages, which the size check below requires.
        fs::remove_all(file.parent_path());
        {
            SqliteJournal first(file);
            for (int n = 0; n < 300; ++n) {
                JournalEntry e = entry(n, "a", std::to_string(n), "b", RatingOutcome::confirmed);
                ASSERT_TRUE(first.record(e));
            }
        }
        // With no write-ahead file left after the close, the main file holds every record, so
        // overwriting it damages the whole journal and nothing is kept elsewhere.
        ASSERT_FALSE(fs::exists(file.string() + "-wal")) << "the last close writes it back";
        std::string damaged = readFileOrEmpty(file);
        ASSERT_GT(damaged.size(), 3 * 4096u);
        // Every byte from keptBytes to the end becomes 0x5A; the same string is later compared
        // with the file that was set aside.
        std::fill(damaged.begin() + static_cast<std::ptrdiff_t>(damage.keptBytes), damaged.end(),
                  '\x5A');
        ASSERT_TRUE(replaceFile(file, damaged));

        // The damaged file still opens as available; after the first record, setAside() names a
        // file with exactly the damaged bytes, and the new journal holds just that one attempt and
        // passes its integrity check.
        SqliteJournal journal(file);
        ASSERT_TRUE(journal.available());
        JournalEntry e = entry(1000, "a", "1000", "b", RatingOutcome::confirmed);
        EXPECT_TRUE(journal.record(e));
        ASSERT_FALSE(journal.setAside().empty());
        EXPECT_EQ(readFileOrEmpty(journal.setAside()), damaged);
        EXPECT_EQ(journal.count({}), 1);
        EXPECT_TRUE(journal.intact());
    }
}

TEST_F(Journal, ADirectoryThatCannotBeWrittenLeavesTheJournalUnavailable) {
    // With only read and execute permission on the directory, no file can be made in it: the
    // journal stays unavailable, record() returns false, and confirmed() and count() find nothing.
    fs::create_directories(file.parent_path());
    const test::WriteProtection readOnly(file.parent_path(),
                                         fs::perms::owner_read | fs::perms::owner_exec);
    SqliteJournal journal(file);
    EXPECT_FALSE(journal.available());
    JournalEntry e = entry(1, "a", "1", "b", RatingOutcome::confirmed);
    EXPECT_FALSE(journal.record(e));
    EXPECT_FALSE(journal.confirmed("a", "1"));
    EXPECT_EQ(journal.count({}), 0);
}

}  // namespace
}  // namespace tesmira
