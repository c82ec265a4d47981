#pragma once
// The history of ratings as a CSV file for other programs to read: UTF-8
// with a byte-order mark, fields quoted where RFC 4180 asks (a comma, a quote
// or a line break in them), records ending in CR LF, order numbers as their
// plain digits. A spreadsheet that opens it anyway takes nothing in it for a
// formula; the workbook (history_xlsx.h) is the export meant for one.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/rating_journal.h"
#include "journal/history_export.h"

namespace tesmira {

// One field as RFC 4180 writes it. A text that a spreadsheet would take for a
// formula (one beginning with "=", "+", "-", "@", a tab or a CR) begins with
// an apostrophe, as OWASP advises. An order number's digits need neither, and
// stay as they are: a program reads them as it reads them anywhere else; an
// order "number" of a damaged journal that is not digits is defused as any
// other text.
std::string csvField(std::string_view text);

// Writes the entries the filter selects, newest first, under the column
// titles. The file appears whole or not at all: it is written to a new file
// beside it, made for this export alone (never a link found there), and
// renamed into place. A file it replaces keeps its permissions; a new one is
// the seller's alone.
HistoryExport exportHistoryCsv(RatingJournal& journal, const HistoryFilter& filter,
                               const std::filesystem::path& file);

}  // namespace tesmira
