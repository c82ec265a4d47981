/*
 * Writes the filtered history as CSV through a WholeFileWrite, after refusing the journal's own
 * files. One string buffer gathers the byte-order mark, the titles and each entry's record. It
 * goes to disk whenever it reaches 1 MiB, and once more at the end. The part file is committed
 * only when every write, the flush and the close succeed.
 */
#include "journal/history_csv.h"

#include <cstdio>
#include <memory>

#include "core/whole_file.h"
#include "journal/history_table.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

void appendRecord(std::string& out, const std::array<std::string, historyColumnCount>& cells) {
    for (int column = 0; column < historyColumnCount; ++column) {
        if (column > 0)
            out += ',';
        out += csvField(cells[column]);
    }
    out += "\r\n";
}

}  // namespace

std::string csvField(std::string_view text) {
    std::string field;
    field.reserve(text.size() + 1);
    // A text starting with a formula character gets an apostrophe first: "-5" becomes "'-5".
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        field.push_back('\'');
    field.append(text);
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    // Inner quotes are doubled: a"b becomes "a""b".
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

HistoryExport exportHistoryCsv(RatingJournal& journal, const HistoryFilter& filter,
                               const fs::path& file) {
    if (isFileOrItsCompanions(file, journal.file()))
        return {0, ExportFailure::journalFile};
    WholeFileWrite whole(file);
    // Mode x fails when the file already exists, so the open never writes into a file found at
    // that name.
    File out(whole ? std::fopen(whole.path().c_str(), "wbx") : nullptr, std::fclose);
    if (!out)
        return {0, ExportFailure::cannotWrite};
    std::string chunk = "\xEF\xBB\xBF";  // the byte-order mark spreadsheets look for
    appendRecord(chunk, historyColumnTitles());
    std::int64_t rows = 0;
    bool written = true;
    journal.each(filter, [&](const JournalEntry& entry) {
        appendRecord(chunk, historyCells(entry));
        ++rows;
        if (chunk.size() >= (1 << 20)) {
            written = std::fwrite(chunk.data(), 1, chunk.size(), out.get()) == chunk.size();
            chunk.clear();
        }
        // Returning false stops the journal's walk after the first failed write.
        return written;
    });
    written = written && std::fwrite(chunk.data(), 1, chunk.size(), out.get()) == chunk.size() &&
              std::fflush(out.get()) == 0;
    // release hands the handle to fclose exactly once, and the close can still report a late write
    // error.
    written = std::fclose(out.release()) == 0 && written;
    if (!written || !whole.commit())
        return {0, ExportFailure::cannotWrite};
    return {rows, ExportFailure::none};
}

}  // namespace tesmira
