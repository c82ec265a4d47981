#include "journal/history_csv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

#include "journal/history_table.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;

constexpr int orderNumberColumn = 1;
constexpr std::size_t longestOrderNumber = 32;

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

void appendRecord(std::string& out, const std::array<std::string, historyColumnCount>& cells,
                  bool titles) {
    for (int column = 0; column < historyColumnCount; ++column) {
        if (column > 0)
            out += ',';
        out += !titles && column == orderNumberColumn ? csvOrderNumber(cells[column])
                                                      : csvField(cells[column]);
    }
    out += "\r\n";
}

// The journal's file and the files SQLite keeps beside it.
bool isJournalFile(const RatingJournal& journal, const fs::path& file) {
    const fs::path own = journal.file();
    if (own.empty())
        return false;
    std::error_code error;
    const fs::path target = fs::weakly_canonical(file, error);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path sibling = own;
        sibling += suffix;
        std::error_code ignored;
        if (fs::weakly_canonical(sibling, ignored) == target ||
            (fs::exists(file, ignored) && fs::equivalent(sibling, file, ignored)))
            return true;
    }
    return false;
}

// A new file beside `file`, made for this export alone: "x" creates it or
// fails, so a file or a link planted under the name is never written
// through.
File createBeside(const fs::path& file, fs::path& created) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        created = file;
        created += "." + std::to_string(random() % 1000000000u) + ".part";
        File out(std::fopen(created.c_str(), "wbx"), std::fclose);
        if (out)
            return out;
        if (errno != EEXIST)
            break;
    }
    return File(nullptr, std::fclose);
}

}  // namespace

std::string csvField(std::string_view text) {
    std::string field;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        field = "'";
    field += text;
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string csvOrderNumber(std::string_view orderId) {
    const bool digits =
        !orderId.empty() && orderId.size() <= longestOrderNumber &&
        std::all_of(orderId.begin(), orderId.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? "=\"" + std::string(orderId) + "\"" : csvField(orderId);
}

HistoryExport exportHistoryCsv(RatingJournal& journal, const HistoryFilter& filter,
                               const fs::path& file) {
    if (isJournalFile(journal, file))
        return {0, ExportFailure::journalFile};
    fs::path partial;
    File out = createBeside(file, partial);
    if (!out)
        return {0, ExportFailure::cannotWrite};
    std::error_code error;
    // The seller's alone, or as the file it replaces was.
    const fs::file_status replaced = fs::status(file, error);
    fs::permissions(partial,
                    fs::exists(replaced) ? replaced.permissions()
                                         : fs::perms::owner_read | fs::perms::owner_write,
                    error);
    std::string chunk = "\xEF\xBB\xBF";  // the byte-order mark spreadsheets look for
    appendRecord(chunk, historyColumnTitles(), true);
    std::int64_t rows = 0;
    bool written = true;
    journal.each(filter, [&](const JournalEntry& entry) {
        appendRecord(chunk, historyCells(entry), false);
        ++rows;
        if (chunk.size() >= (1 << 20)) {
            written = std::fwrite(chunk.data(), 1, chunk.size(), out.get()) == chunk.size();
            chunk.clear();
        }
        return written;
    });
    written = written && std::fwrite(chunk.data(), 1, chunk.size(), out.get()) == chunk.size() &&
              std::fflush(out.get()) == 0;
    out.reset();
    if (written)
        fs::rename(partial, file, error);
    if (!written || error) {
        fs::remove(partial, error);
        return {0, ExportFailure::cannotWrite};
    }
    return {rows, ExportFailure::none};
}

}  // namespace tesmira
