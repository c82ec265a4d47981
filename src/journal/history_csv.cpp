#include "journal/history_csv.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include "journal/history_table.h"

namespace tesmira {
namespace {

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
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::optional<std::int64_t> exportHistoryCsv(RatingJournal& journal, const HistoryFilter& filter,
                                             const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    partial += ".part";
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(partial.c_str(), "wb"),
                                                              std::fclose);
    if (!out)
        return std::nullopt;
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
        return written;
    });
    written = written && std::fwrite(chunk.data(), 1, chunk.size(), out.get()) == chunk.size() &&
              std::fflush(out.get()) == 0;
    std::error_code error;
    if (written)
        std::filesystem::rename(partial, file, error);
    if (!written || error) {
        std::filesystem::remove(partial, error);
        return std::nullopt;
    }
    return rows;
}

}  // namespace tesmira
