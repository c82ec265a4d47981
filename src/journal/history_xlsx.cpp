#include "journal/history_xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "core/whole_file.h"
#include "journal/history_table.h"
#include "journal/workbook_text.h"
#include "text/gbk_conversion.h"
#include "text/gbk_texts.h"
#include "text/local_time.h"

namespace tesmira {
namespace {

constexpr int timeColumn = 0;
constexpr int lastColumn = historyColumnCount - 1;
constexpr const char* dateTimeFormat = "yyyy-mm-dd hh:mm:ss";
constexpr int dateTimeWidth = 19;
// One long rating text would push the other columns out of sight: its
// column stops here, and the cell shows the rest when it is selected.
constexpr int widestColumn = 60;
constexpr int columnPadding = 2;

// A time as the day number a spreadsheet keeps for it, counted from
// 1899-12-30 (so 1970-01-01 is 25569) in the same local time as the journal.
// None before 1 March 1900, which spreadsheets count one day wrong (they
// take 1900 for a leap year), and none past 9999: such a time of a damaged
// journal goes as its text.
std::optional<double> spreadsheetDay(std::int64_t time) {
    if (time < localTimeOf(1900, 3, 1).secondsSinceEpoch ||
        time > latestLocalTime().secondsSinceEpoch)
        return std::nullopt;
    return 25569 + static_cast<double>(time) / 86400;
}

// The sheets of one workbook, each under the titles, filled a row at a time
// in the order the rows come, as the library's constant-memory mode asks.
class Sheets {
public:
    Sheets(lxw_workbook* book, std::int64_t rowsPerSheet)
        : book_(book),
          rowsPerSheet_(std::clamp<std::int64_t>(rowsPerSheet, 1, LXW_ROW_MAX - 1)),
          dateFormat_(workbook_add_format(book)) {
        format_set_num_format(dateFormat_, dateTimeFormat);
    }

    // False once a cell could not be written.
    bool add(const JournalEntry& entry) {
        if (sheet_ == nullptr || rows_ == rowsPerSheet_)
            begin();
        if (sheet_ == nullptr)
            return false;
        const lxw_row_t row = static_cast<lxw_row_t>(++rows_);
        const auto cells = historyCells(entry);
        for (int column = 0; column < historyColumnCount; ++column) {
            const auto day = column == timeColumn ? spreadsheetDay(entry.time) : std::nullopt;
            if (day)
                keep(worksheet_write_number(sheet_, row, timeColumn, *day, dateFormat_));
            else
                writeText(row, column, cells[column]);
        }
        return written_;
    }

    // Finishes the last sheet, or writes one of titles alone when no row
    // came; false when a cell could not be written.
    bool finish() {
        if (sheet_ == nullptr)
            begin();
        end();
        return written_ && sheet_ != nullptr;
    }

private:
    void begin() {
        end();
        ++count_;
        std::string name = utf8FromGbkReplacing(gbk::historySheetName);
        if (count_ > 1)
            name += " " + std::to_string(count_);
        sheet_ = workbook_add_worksheet(book_, name.c_str());
        rows_ = 0;
        widths_.fill(0);
        widths_[timeColumn] = dateTimeWidth;
        if (sheet_ == nullptr) {
            written_ = false;
            return;
        }
        for (int column = 0; column < historyColumnCount; ++column)
            writeText(0, column, historyColumnTitles()[column]);
        worksheet_freeze_panes(sheet_, 1, 0);
    }

    void end() {
        if (sheet_ == nullptr)
            return;
        keep(worksheet_autofilter(sheet_, 0, 0, static_cast<lxw_row_t>(rows_), lastColumn));
        for (int column = 0; column < historyColumnCount; ++column) {
            const int width = std::min(widths_[column], widestColumn) + columnPadding;
            keep(worksheet_set_column(sheet_, column, column, width, nullptr));
        }
    }

    void writeText(lxw_row_t row, int column, std::string_view utf8) {
        const WorkbookText cell = workbookText(utf8);
        widths_[column] = std::max(widths_[column], cell.width);
        keep(worksheet_write_string(sheet_, row, static_cast<lxw_col_t>(column), cell.text.c_str(),
                                    nullptr));
    }

    void keep(lxw_error error) { written_ = written_ && error == LXW_NO_ERROR; }

    lxw_workbook* book_;
    std::int64_t rowsPerSheet_;
    lxw_format* dateFormat_;
    lxw_worksheet* sheet_ = nullptr;
    int count_ = 0;
    std::int64_t rows_ = 0;  // in the current sheet, under its titles
    std::array<int, historyColumnCount> widths_{};
    bool written_ = true;
};

}  // namespace

HistoryExport exportHistoryXlsx(RatingJournal& journal, const HistoryFilter& filter,
                                const std::filesystem::path& file,
                                const HistoryXlsxOptions& options) {
    if (isFileOrItsCompanions(file, journal.file()))
        return {0, ExportFailure::journalFile};
    WholeFileWrite whole(file);
    if (!whole)
        return {0, ExportFailure::cannotWrite};
    // The library keeps each sheet's rows in temporary files until it packs
    // them: in the folder made for this export, the seller's alone, and gone
    // with it, rather than in the system's.
    std::string temporaryFolder = whole.path().parent_path().string();
    lxw_workbook_options bookOptions{};
    bookOptions.constant_memory = LXW_TRUE;
    bookOptions.tmpdir = temporaryFolder.data();
    lxw_workbook* book = workbook_new_opt(whole.path().c_str(), &bookOptions);
    if (book == nullptr)
        return {0, ExportFailure::cannotWrite};
    std::int64_t rows = 0;
    bool written;
    {
        Sheets sheets(book, options.rowsPerSheet);
        journal.each(filter, [&](const JournalEntry& entry) {
            ++rows;
            return sheets.add(entry);
        });
        written = sheets.finish();
    }
    // Closing writes the file and frees the workbook, whatever came before.
    written = workbook_close(book) == LXW_NO_ERROR && written;
    if (!written || !whole.commit())
        return {0, ExportFailure::cannotWrite};
    return {rows, ExportFailure::none};
}

}  // namespace tesmira
