// The history as a workbook, read back with a zip reader and string searches
// of its XML rather than with the library that wrote it: the cells' types and
// values, the sheets past the row limit, and the file's safety, as the CSV's.

#include "journal/history_xlsx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/command_line.h"
#include "journal/sqlite_journal.h"
#include "journal/workbook_text.h"
#include "settings/settings_file.h"
#include "support/memory_journal.h"
#include "support/temporary_directory.h"
#include "support/workbook_reader.h"
#include "text/local_time.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;
using test::WorkbookReading;

// Builds a confirmed entry for the one shop with a fixed text. Fields it leaves unset keep
// JournalEntry's defaults, and the test below reads that default source as 自动.
JournalEntry attempt(std::int64_t time, std::string orderId, std::string buyer) {
    JournalEntry e;
    e.time = time;
    e.account = "星光小店";
    e.orderId = std::move(orderId);
    e.buyerName = std::move(buyer);
    e.text = "欢迎光临！";
    e.outcome = RatingOutcome::confirmed;
    return e;
}

// workbookText gives the text a cell will hold and its width in columns. An ASCII character or an
// emoji counts one, and a Chinese or fullwidth character counts two. A text of several lines is as
// wide as its widest line, so "a\nlonger line\n快" measures 11. Formula-like text passes unchanged,
// unlike in CSV. In the malformed cases each offending byte becomes its own U+FFFD, one column
// wide, while U+FFFF becomes a single one. An underscore that begins _x, four hex digits and an
// underscore is written as _x005F_, the width still counting the input; _xZZ is left as it is.
TEST(WorkbookText, KeepsWhatACellCanHoldAndMeasuresIt) {
    struct Case {
        std::string utf8, text;
        int width;
    };
    const Case cases[] = {
        {"plain", "plain", 5},
        {"快乐的小猫咪", "快乐的小猫咪", 12},
        {"ｆｕｌｌ，", "ｆｕｌｌ，", 10},
        {"a\nlonger line\n快", "a\nlonger line\n快", 11},
        {"=SUM(A1)", "=SUM(A1)", 8},
        // Bytes that are no UTF-8: a lone continuation, a lead cut short,
        // an overlong slash, a surrogate, past U+10FFFF; and U+FFFF.
        {"a\x80z", "a\uFFFDz", 3},
        {"a\xE5\xBF", "a\uFFFD\uFFFD", 3},
        {"\xC0\xAF", "\uFFFD\uFFFD", 2},
        {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD", 3},
        {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD", 4},
        {"\xEF\xBF\xBF", "\uFFFD", 1},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 1},
        // A spreadsheet would read these as the characters they escape.
        {"_x0041_", "_x005F_x0041_", 7},
        {"a_x00e9_b_xZZ", "a_x005F_x00e9_b_xZZ", 13},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        const WorkbookText cell = workbookText(c.utf8);
        EXPECT_EQ(cell.text, c.text) << c.utf8;
        EXPECT_EQ(cell.width, c.width) << c.utf8;
    }
}

// A cell holds 32,767 UTF-16 units: a longer text is cut there, never in the
// middle of a character.
TEST(WorkbookText, CutsALongTextWhereACellEnds) {
    // 40000 ASCII characters are cut to exactly 32767.
    EXPECT_EQ(workbookText(std::string(40000, 'x')).text.size(), 32767u);
    // 32766 units plus an emoji of two UTF-16 units make 32768, one past the limit. The whole
    // emoji goes rather than half of it.
    const std::string emojis = std::string(32766, 'x') + "\xF0\x9F\x98\x80";
    EXPECT_EQ(workbookText(emojis).text, std::string(32766, 'x'));
    // Each 好 is one UTF-16 unit but three UTF-8 bytes, so the cut keeps 32767 characters, which is
    // 98301 bytes.
    std::string chinese;
    for (int i = 0; i < 40000; ++i)
        chinese += "好";
    EXPECT_EQ(workbookText(chinese).text.size(), 32767u * 3);
}

// newer comes a minute after older and carries a 23-digit order number, plus a buyer, text and
// cause that begin like formulas. distant is dated in year 12000. Rows come out in the reverse of
// recording order: newer in row 2, older in row 3 and distant in row 4.
TEST(HistoryXlsx, WritesEachCellAsASpreadsheetShouldReadIt) {
    const test::TemporaryDirectory directory;
    test::MemoryJournal journal;
    const LocalTime morning = localTimeOf(2026, 12, 11, 9, 5, 7);
    auto older = attempt(morning.secondsSinceEpoch, "3141592653589793238", "快乐的小猫咪");
    auto newer = attempt(morning.secondsSinceEpoch + 60, "31415926535897932384626",
                         "=HYPERLINK(\"http://x\",\"y\")");
    newer.good = false;
    newer.text = "+1+2\n-3";
    newer.outcome = RatingOutcome::noAnswer;
    newer.cause = "@连接超时";
    // A time of a damaged journal, past what a spreadsheet counts.
    auto distant = attempt(localTimeOf(12000, 1, 1).secondsSinceEpoch, "1", "b");
    journal.record(distant);
    journal.record(older);
    journal.record(newer);
    const fs::path file = directory.path() / "history.xlsx";
    const HistoryExport done = exportHistoryXlsx(journal, {}, file);
    ASSERT_TRUE(done);
    EXPECT_EQ(done.rows, 3);

    const auto book = WorkbookReading::read(file);
    ASSERT_TRUE(book);
    // A workbook within the row limit has a single sheet, named 评价记录.
    EXPECT_EQ(book->sheetNames(), std::vector<std::string>{"评价记录"});
    const auto sheet = book->sheet(1);
    // Returns a cell's value, or (none) when the cell is missing, and checks that the cell is
    // stored as an inline or shared string rather than a number.
    const auto text = [&](const std::string& ref) {
        const auto cell = sheet.cells.find(ref);
        if (cell == sheet.cells.end())
            return std::string("(none)");
        EXPECT_TRUE(cell->second.type == "inlineStr" || cell->second.type == "s") << ref;
        return cell->second.value;
    };
    const std::string titles[] = {"时间", "订单编号", "买家", "评价", "来源",
                                  "结果", "内容",     "原因", "店铺"};
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(text(std::string(1, static_cast<char>('A' + column)) + "1"), titles[column]);

    // Order numbers stay text so every digit survives. Formula-like buyer, text and cause values
    // are stored as they are, with no apostrophe, and the loop below checks that no cell is a
    // formula.
    const std::pair<std::string, std::string> texts[] = {
        {"B2", "31415926535897932384626"},
        {"C2", "=HYPERLINK(\"http://x\",\"y\")"},
        {"D2", "差评"},
        {"F2", "无应答"},
        {"G2", "+1+2\n-3"},
        {"H2", "@连接超时"},
        {"I2", "星光小店"},
        {"B3", "3141592653589793238"},
        {"C3", "快乐的小猫咪"},
        {"E3", "自动"},
    };
    for (const auto& [ref, value] : texts)
        EXPECT_EQ(text(ref), value) << ref;
    for (const auto& [ref, cell] : sheet.cells)
        EXPECT_FALSE(cell.formula) << ref;
    // older has no cause, so H3 is absent rather than an empty cell.
    EXPECT_EQ(sheet.cells.count("H3"), 0u) << "an empty cause is no cell";

    // 2026-12-11 is day 46367 of a spreadsheet's count.
    for (const auto& [ref, day] : {std::pair{"A2", 46367 + (9 * 3600 + 6 * 60 + 7) / 86400.0},
                                   std::pair{"A3", 46367 + (9 * 3600 + 5 * 60 + 7) / 86400.0}}) {
        // Times are stored as numbers: 2026-12-11 is day 46367, plus the fraction of the day. A2
        // at 09:06:07 is 46367 + 32767/86400, checked to a tenth of a second and shown through a
        // date-time number format.
        const auto& cell = sheet.cells.at(ref);
        EXPECT_EQ(cell.type, "") << ref << " is a number";
        EXPECT_NEAR(std::stod(cell.value), day, 0.1 / 86400) << ref;
        EXPECT_EQ(book->numberFormat(cell.style), "yyyy-mm-dd hh:mm:ss") << ref;
    }
    // The year-12000 time is past what a spreadsheet counts, so its cell holds the text of the
    // last second of year 9999 instead.
    EXPECT_EQ(text("A4"), "9999-12-31 23:59:59");

    EXPECT_EQ(sheet.frozenPane, "A2");
    EXPECT_EQ(sheet.autoFilter, "A1:I4");
    // Wide enough for the widest cell, a Chinese character counting two.
    EXPECT_GE(sheet.widths.at(1), 19);
    // Column 2 must fit the 23-digit order number, and column 9 the shop name of four Chinese
    // characters at two columns each. Column 4 holds two such characters, 好评 or 差评, so it stays
    // narrower than column 9.
    EXPECT_GE(sheet.widths.at(2), 23);
    EXPECT_GE(sheet.widths.at(3), 28);
    EXPECT_GE(sheet.widths.at(9), 8);
    EXPECT_LT(sheet.widths.at(4), sheet.widths.at(9)) << "好评 is half as wide as 星光小店";
    EXPECT_LT(sheet.widths.at(9), sheet.widths.at(3));
}

// Past the row limit the rows go on in another sheet, each under the titles,
// frozen and filtered on its own rows.
TEST(HistoryXlsx, GoesOnInAnotherSheetPastTheRowLimit) {
    // Each case gives the entry count, the rows a sheet may hold under its titles (passed as the
    // export's fourth argument) and the rows each sheet must get. Five entries at two per sheet
    // make 2, 2, 1. Four make exactly two full sheets, with no empty third, and no entries still
    // make one sheet of titles.
    const test::TemporaryDirectory directory;
    struct Case {
        int entries;
        std::int64_t rowsPerSheet;
        std::vector<int> rowsOfSheets;  // under the titles
    };
    const Case cases[] = {
        {5, 2, {2, 2, 1}},
        {4, 2, {2, 2}},
        {3, 1048575, {3}},
        {0, 2, {0}},
    };
    for (const Case& c : cases) {
        test::MemoryJournal journal;
        for (int n = 0; n < c.entries; ++n) {
            auto entry = attempt(localTimeOf(2026, 12, 1 + n, 12).secondsSinceEpoch,
                                 "31000000000000000" + std::to_string(n), "buyer");
            journal.record(entry);
        }
        const fs::path file = directory.path() / "rows.xlsx";
        const HistoryExport done = exportHistoryXlsx(journal, {}, file, {c.rowsPerSheet});
        ASSERT_TRUE(done) << c.entries;
        EXPECT_EQ(done.rows, c.entries);
        const auto book = WorkbookReading::read(file);
        ASSERT_TRUE(book);
        ASSERT_EQ(book->sheetNames().size(), c.rowsOfSheets.size()) << c.entries;
        // newest walks back from the last-recorded entry, whose order number ends in c.entries -
        // 1, through the sheets in order. So rows continue from one sheet into the next, neither
        // repeating nor skipping.
        int newest = c.entries - 1;
        for (std::size_t s = 0; s < c.rowsOfSheets.size(); ++s) {
            const int rows = c.rowsOfSheets[s];
            const auto sheet = book->sheet(static_cast<int>(s) + 1);
            // The first sheet keeps the plain name; each later sheet adds a space and its number,
            // as in 评价记录 2.
            EXPECT_EQ(book->sheetNames()[s],
                      s == 0 ? "评价记录" : "评价记录 " + std::to_string(s + 1));
            // rows includes the title row, and each sheet's filter ends at that sheet's own last
            // row.
            EXPECT_EQ(sheet.rows, rows + 1) << "sheet " << s + 1;
            EXPECT_EQ(sheet.cells.at("B1").value, "订单编号");
            EXPECT_EQ(sheet.frozenPane, "A2");
            EXPECT_EQ(sheet.autoFilter, "A1:I" + std::to_string(rows + 1));
            for (int row = 0; row < rows; ++row, --newest)
                EXPECT_EQ(sheet.cells.at("B" + std::to_string(row + 2)).value,
                          "31000000000000000" + std::to_string(newest))
                    << "sheet " << s + 1 << " row " << row + 2;
        }
        // A value of -1 after all sheets means every entry was read exactly once.
        EXPECT_EQ(newest, -1) << "every entry once";
    }
}

// The workbook never goes through a link planted beside its file, keeps the
// permissions of a file it replaces, refuses the journal's own files, and
// leaves nothing of its making beside the file.
TEST(HistoryXlsx, ReplacesSafelyAndRefusesTheJournal) {
    // A new workbook gets mode 0600. The .part link and a planted history.xlsx.1.part both keep
    // their contents while history.xlsx is replaced and keeps its 0640 mode. The journal and its
    // -wal and -shm files are refused, and a missing directory fails as cannotWrite.
    const test::TemporaryDirectory directory;
    const fs::path journalFile = directory.path() / "journal.sqlite";
    SqliteJournal journal(journalFile);
    JournalEntry entry =
        attempt(localTimeOf(2026, 12, 11).secondsSinceEpoch, "3100000000000001", "x");
    ASSERT_TRUE(journal.record(entry));
    const auto owner = fs::perms::owner_read | fs::perms::owner_write;

    const fs::path fresh = directory.path() / "fresh.xlsx";
    ASSERT_TRUE(exportHistoryXlsx(journal, {}, fresh));
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, owner)
        << "a new workbook is the seller's alone";

    const fs::path file = directory.path() / "history.xlsx";
    const fs::path victim = directory.path() / "victim";
    std::ofstream(victim) << "keep me";
    fs::create_symlink(victim, directory.path() / "history.xlsx.part");
    std::ofstream(directory.path() / "history.xlsx.1.part") << "planted";
    std::ofstream(file) << "old";
    fs::permissions(file, owner | fs::perms::group_read);
    ASSERT_TRUE(exportHistoryXlsx(journal, {}, file));
    EXPECT_EQ(readFileOrEmpty(victim), "keep me");
    EXPECT_EQ(readFileOrEmpty(directory.path() / "history.xlsx.1.part"), "planted");
    const auto book = WorkbookReading::read(file);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->sheet(1).cells.at("B2").value, "3100000000000001");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, owner | fs::perms::group_read);

    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path target = journalFile;
        target += suffix;
        EXPECT_EQ(exportHistoryXlsx(journal, {}, target).failure, ExportFailure::journalFile)
            << suffix;
    }
    EXPECT_EQ(exportHistoryXlsx(journal, {}, directory.path() / "." / "journal.sqlite").failure,
              ExportFailure::journalFile);
    EXPECT_TRUE(journal.intact());
    EXPECT_EQ(journal.count({}), 1);

    EXPECT_EQ(exportHistoryXlsx(journal, {}, directory.path() / "missing" / "x.xlsx").failure,
              ExportFailure::cannotWrite);
    // The directory ends with exactly the files the test made plus the journal's own, so no
    // export, successful or failed, left a file of its own beside the target.
    std::vector<std::string> left;
    for (const auto& found : fs::directory_iterator(directory.path()))
        left.push_back(found.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{
                        "fresh.xlsx", "history.xlsx", "history.xlsx.1.part", "history.xlsx.part",
                        "journal.sqlite", "journal.sqlite-shm", "journal.sqlite-wal", "victim"}));
}

// The command line writes a workbook for a name ending in .xlsx, whatever
// its case, and CSV for any other.
TEST(CommandLine, ExportsAWorkbookForANameEndingInXlsx) {
    // One entry is exported under each name. Only a last extension of xlsx, in any letter case,
    // gives a workbook; out.xlsx.csv, outxlsx and out.xlsx.bak give CSV, recognised by the
    // byte-order mark at its start. Each run returns 0.
    const test::TemporaryDirectory directory;
    const fs::path journalFile = journalFileIn(directory.path());
    {
        SqliteJournal journal(journalFile);
        JournalEntry entry =
            attempt(localTimeOf(2026, 12, 2, 12).secondsSinceEpoch, "3141592653589793238", "buyer");
        ASSERT_TRUE(journal.record(entry));
    }
    const std::pair<std::string, bool> names[] = {
        {"out.xlsx", true},      {"out.XLSX", true}, {"out.Xlsx", true},      {"out.csv", false},
        {"out.xlsx.csv", false}, {"outxlsx", false}, {"out.xlsx.bak", false},
    };
    for (const auto& [name, workbook] : names) {
        const fs::path out = directory.path() / name;
        const char* arguments[] = {"tesmira", "--export-history", out.c_str()};
        EXPECT_EQ(exportHistoryCommand(readCommandLine(3, arguments), journalFile), 0) << name;
        // The test tells the two formats apart by whether WorkbookReading::read yields a workbook,
        // and it expects none for each CSV name.
        const auto book = WorkbookReading::read(out);
        EXPECT_EQ(book.has_value(), workbook) << name;
        if (book)
            EXPECT_EQ(book->sheet(1).cells.at("B2").value, "3141592653589793238") << name;
        else
            EXPECT_EQ(readFileOrEmpty(out).rfind("\xEF\xBB\xBF", 0), 0u) << name << " is CSV";
    }
}

}  // namespace
}  // namespace tesmira
