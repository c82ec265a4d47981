// The history as CSV, byte for byte: the byte-order mark, the titles, a
// Chinese name, and fields quoted as RFC 4180 asks; and the command line that
// writes it with no window.

#include "journal/history_csv.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/command_line.h"
#include "journal/sqlite_journal.h"
#include "settings/settings_file.h"
#include "support/memory_journal.h"
#include "support/temporary_directory.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;

// Each pair is an input and the exact field csvField must return. A comma, a double quote, CR or
// LF wraps the field in quotes with inner quotes doubled. A leading =, +, -, @, tab or CR gets an
// apostrophe first, and the result is quoted only if it still holds a quoting character. So "\tx"
// becomes '\tx with no quotes, while "\r=x" is quoted. An = further in, as in "a=b", is left
// alone, and the empty string stays empty.
TEST(CsvField, QuotesOnlyWhatRfc4180Asks) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"谢谢", "谢谢"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lf\nonly", "\"lf\nonly\""},
        {"", ""},
        // What a spreadsheet would run as a formula stays text.
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1+2", "'+1+2"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\r=x", "\"'\r=x\""},
        {"a=b", "a=b"},
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(csvField(text), field) << text;
}

// Builds an entry for the one shop whose order number ends in the last digit of time. The two
// entries below, a second apart, get numbers ending in 8 and 9.
JournalEntry rated(std::int64_t time, std::string buyer, std::string text, bool good,
                   RatingSource source, RatingOutcome outcome) {
    JournalEntry e;
    e.time = time;
    e.account = "星光小店";
    e.orderId = "310000000000000" + std::to_string(time % 10);
    e.buyerName = std::move(buyer);
    e.text = std::move(text);
    e.good = good;
    e.source = source;
    e.outcome = outcome;
    return e;
}

// The entry recorded second is listed first: the row at 09:05:09 (morning + 2) comes before the
// one at 09:05:08. The expected bytes are a UTF-8 byte-order mark, then the nine titles, then
// CRLF-ended records whose fields follow csvField's rules. The CRLF inside the text stays within
// its quotes.
TEST(HistoryCsv, WritesTheBytesAProgramReads) {
    const test::TemporaryDirectory directory;
    test::MemoryJournal journal;
    const std::int64_t morning = localTimeOf(2026, 12, 11, 9, 5, 7).secondsSinceEpoch;
    auto first = rated(morning + 1, "快乐的小猫咪", "欢迎光临！", true, RatingSource::automatic,
                       RatingOutcome::confirmed);
    auto second = rated(morning + 2, "a,\"b\"", "差评,\"理由\"\r\n第二行", false,
                        RatingSource::orderMenu, RatingOutcome::noAnswer);
    // Only the failed attempt carries a cause, so the confirmed row has an empty field just before
    // the shop name.
    second.cause = "连接超时";
    journal.record(first);
    journal.record(second);
    const fs::path file = directory.path() / "history.csv";
    // With the empty filter both entries are exported, and rows reports how many were written.
    const HistoryExport done = exportHistoryCsv(journal, {}, file);
    EXPECT_TRUE(done);
    EXPECT_EQ(done.rows, 2);
    EXPECT_EQ(readFileOrEmpty(file),
              "\xEF\xBB\xBF"
              "时间,订单编号,买家,评价,来源,结果,内容,原因,店铺\r\n"
              "2026-12-11 09:05:09,3100000000000009,\"a,\"\"b\"\"\",差评,菜单,无应答,"
              "\"差评,\"\"理由\"\"\r\n第二行\",连接超时,星光小店\r\n"
              "2026-12-11 09:05:08,3100000000000008,快乐的小猫咪,好评,自动,成功,欢迎光临！,,"
              "星光小店\r\n");
    // A file the export creates gets read and write for its owner and no other permission bits.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "a new export is the seller's alone";

    // A target inside a directory that does not exist fails as cannotWrite. Afterwards no name
    // ending in .part is left in the test directory.
    EXPECT_EQ(exportHistoryCsv(journal, {}, directory.path() / "missing" / "x.csv").failure,
              ExportFailure::cannotWrite);
    for (const auto& entry : fs::directory_iterator(directory.path()))
        EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
}

// The file is for programs: an order number goes as its digits, however
// many, and whatever else stands in its place is defused as any text is, so
// that an order "number" never becomes a formula either.
TEST(HistoryCsv, WritesOrderNumbersAsTheirDigitsAndDefusesTheRest) {
    // An order number made only of digits passes unchanged at any length, even forty nines. One
    // that starts with =, -, +, @ or a tab gets the apostrophe, and one holding a quote is quoted
    // with that quote doubled.
    const std::pair<std::string, std::string> cases[] = {
        {"3100000000000001", "3100000000000001"},
        {"3141592653589793238", "3141592653589793238"},
        {std::string(40, '9'), std::string(40, '9')},
        {"=1+1", "'=1+1"},
        {"-3100000000000001", "'-3100000000000001"},
        {"+86 3100", "'+86 3100"},
        {"@A1", "'@A1"},
        {"\t3100", "'\t3100"},
        {"31000\"),A1", "\"31000\"\"),A1\""},
    };
    const test::TemporaryDirectory directory;
    // Each case gets a fresh journal holding a single entry at time 0, and each overwrites the
    // same file.
    for (const auto& [orderId, field] : cases) {
        test::MemoryJournal journal;
        auto entry = rated(0, "b", "t", true, RatingSource::automatic, RatingOutcome::confirmed);
        entry.orderId = orderId;
        journal.record(entry);
        const fs::path file = directory.path() / "orders.csv";
        ASSERT_TRUE(exportHistoryCsv(journal, {}, file)) << orderId;
        const std::string csv = readFileOrEmpty(file);
        // Drops the title line by cutting after the first CRLF. rfind at position 0 then checks
        // that the record begins with the time, the expected field and the buyer.
        const std::string record = csv.substr(csv.find("\r\n") + 2);
        EXPECT_EQ(record.rfind("1970-01-01 00:00:00," + field + ",b,", 0), 0u)
            << orderId << " gave " << record;
    }
}

// The export never writes through a link planted beside its file, keeps the
// permissions of a file it replaces, and refuses the journal's own files.
TEST(HistoryCsv, ReplacesSafelyAndRefusesTheJournal) {
    // A symbolic link named after the file plus .part points at another file, and history.csv
    // already exists with mode 0640. The export must leave the linked file's text alone and
    // replace history.csv with a record holding the entry's order number (time 1 gives
    // 3100000000000001). It must also keep the 0640 mode.
    const test::TemporaryDirectory directory;
    const fs::path journalFile = directory.path() / "journal.sqlite";
    SqliteJournal journal(journalFile);
    JournalEntry entry =
        rated(1, "x", "y", true, RatingSource::automatic, RatingOutcome::confirmed);
    ASSERT_TRUE(journal.record(entry));

    const fs::path file = directory.path() / "history.csv";
    const fs::path victim = directory.path() / "victim";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, directory.path() / "history.csv.part");
    std::ofstream(file) << "old";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(exportHistoryCsv(journal, {}, file));
    EXPECT_EQ(readFileOrEmpty(victim), "keep me");
    EXPECT_NE(readFileOrEmpty(file).find(",3100000000000001,"), std::string::npos);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // The journal file, its -wal file, and the journal reached through a path with a "." step are
    // all refused as journalFile. The journal still holds its single entry afterwards.
    for (const char* suffix : {"", "-wal"}) {
        fs::path target = journalFile;
        target += suffix;
        EXPECT_EQ(exportHistoryCsv(journal, {}, target).failure, ExportFailure::journalFile)
            << suffix;
    }
    EXPECT_EQ(exportHistoryCsv(journal, {}, directory.path() / "." / "journal.sqlite").failure,
              ExportFailure::journalFile);
    EXPECT_TRUE(journal.intact());
    EXPECT_EQ(journal.count({}), 1);
}

// Each case gives the arguments and what readCommandLine must make of them; unset fields mean no
// background, no file and no since date. --help wins over --version given with it, and the words
// after --webEngineArgs are accepted. --since may come before or after --export-history but not
// without it. Any unknown option, single-dash option or bare word makes the line mistaken, even
// beside --help.
TEST(CommandLine, ReadsEveryOptionAndRefusesTheUnknown) {
    using Action = CommandLine::Action;
    struct Case {
        std::vector<const char*> arguments;
        Action action;
        bool background = false;
        std::string file = "";
        std::optional<LocalTime> since = std::nullopt;
    };
    const Case cases[] = {
        {{"tesmira"}, Action::openWindow},
        {{"tesmira", "--background"}, Action::openWindow, true},
        {{"tesmira", "--help"}, Action::showHelp},
        {{"tesmira", "-h", "--version"}, Action::showHelp},
        {{"tesmira", "--version"}, Action::showVersion},
        {{"tesmira", "--webEngineArgs", "--disable-gpu", "-x"}, Action::openWindow},
        {{"tesmira", "--export-history", "out.csv"}, Action::exportHistory, false, "out.csv"},
        {{"tesmira", "--export-history", "out.csv", "--since", "2026-12-01"},
         Action::exportHistory,
         false,
         "out.csv",
         localTimeOf(2026, 12, 1)},
        {{"tesmira", "--since", "2026-12-01", "--export-history", "o.csv"},
         Action::exportHistory,
         false,
         "o.csv",
         localTimeOf(2026, 12, 1)},
        {{"tesmira", "--export-history"}, Action::mistaken},
        {{"tesmira", "--export-history", "o.csv", "--since", "yesterday"}, Action::mistaken},
        {{"tesmira", "--since", "2026-12-01"}, Action::mistaken},
        {{"tesmira", "--frobnicate"}, Action::mistaken},
        {{"tesmira", "-platform", "xcb"}, Action::mistaken},
        {{"tesmira", "stray"}, Action::mistaken},
        {{"tesmira", "--help", "--frobnicate"}, Action::mistaken},
    };
    for (const Case& c : cases) {
        // readCommandLine takes a count and an array as main does. said prints the arguments after
        // the program name, so a failure names its case.
        const CommandLine line =
            readCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data());
        const std::string said = testing::PrintToString(
            std::vector<std::string>(c.arguments.begin() + 1, c.arguments.end()));
        EXPECT_EQ(line.action, c.action) << said;
        // A mistake message is present exactly when the line is mistaken. The other fields are
        // compared only for accepted lines.
        EXPECT_EQ(line.mistake.empty(), c.action != Action::mistaken) << said;
        if (c.action == Action::mistaken)
            continue;
        EXPECT_EQ(line.background, c.background) << said;
        EXPECT_EQ(line.exportFile, c.file) << said;
        EXPECT_EQ(line.since, c.since) << said;
    }
    EXPECT_NE(usageText().find("--export-history FILE"), std::string::npos);
    EXPECT_EQ(versionText().rfind("tesmira ", 0), 0u);
}

// Three entries are recorded at noon on 1, 2 and 3 December, and the journal closes at the end of
// its block before the export runs. --since 2026-12-02 keeps the last two, so the file has three
// line ends (the titles and two records), and the command returns 0.
TEST(CommandLine, ExportsTheJournalFromItsFileSinceADay) {
    const test::TemporaryDirectory directory;
    const fs::path journalFile = journalFileIn(directory.path());
    {
        SqliteJournal journal(journalFile);
        for (int day = 1; day <= 3; ++day) {
            auto e = rated(localTimeOf(2026, 12, day, 12).secondsSinceEpoch, "b", "t", true,
                           RatingSource::automatic, RatingOutcome::confirmed);
            ASSERT_TRUE(journal.record(e));
        }
    }
    const fs::path out = directory.path() / "out.csv";
    const char* arguments[] = {"tesmira", "--export-history", out.c_str(), "--since", "2026-12-02"};
    EXPECT_EQ(exportHistoryCommand(readCommandLine(5, arguments), journalFile), 0);
    const std::string csv = readFileOrEmpty(out);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << "the titles and two days";
    EXPECT_NE(csv.find("2026-12-03 12:00:00"), std::string::npos);
    EXPECT_EQ(csv.find("2026-12-01"), std::string::npos);
}

}  // namespace
}  // namespace tesmira
