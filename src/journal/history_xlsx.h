#pragma once
// The history of ratings as an Excel workbook, for the seller's spreadsheet:
// order numbers as text, whole however long; times as dates in the seller's
// own time, as the journal keeps them; every other text a string, never a
// formula, whatever it begins with. Each sheet has its titles frozen above an
// autofilter and its columns as wide as their content; past a sheet's last
// row the export goes on in the next sheet.

#include <cstdint>
#include <filesystem>

#include "core/rating_journal.h"
#include "journal/history_export.h"

namespace tesmira {

struct HistoryXlsxOptions {
    // A spreadsheet's 1,048,576 rows, less the titles'.
    std::int64_t rowsPerSheet = 1048575;
};

// Writes the entries the filter selects, newest first, as the CSV export
// does (history_csv.h): whole or not at all, never through a link found
// beside the file, never over the journal's own files, a new file the
// seller's alone. The workbook is written a row at a time, so that a
// journal of any length takes little memory; the library's own temporary
// files go in the folder made for this export alone.
HistoryExport exportHistoryXlsx(RatingJournal& journal, const HistoryFilter& filter,
                                const std::filesystem::path& file,
                                const HistoryXlsxOptions& options = {});

}  // namespace tesmira
