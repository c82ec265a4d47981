#pragma once
// The history of ratings as a CSV file that spreadsheets open with its
// Chinese intact: UTF-8 with a byte-order mark, fields quoted where RFC 4180
// asks (a comma, a quote or a line break in them), records ending in CR LF.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/rating_journal.h"

namespace tesmira {

// One field as RFC 4180 writes it.
std::string csvField(std::string_view text);

// Writes the entries the filter selects, newest first, under the column
// titles. The file appears whole or not at all: it is written beside its
// place and renamed there. Returns how many rows it holds; none on failure.
std::optional<std::int64_t> exportHistoryCsv(RatingJournal& journal, const HistoryFilter& filter,
                                             const std::filesystem::path& file);

}  // namespace tesmira
