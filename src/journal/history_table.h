#pragma once
// The history of ratings as a table, the same in the history window and in
// its exports: nine columns, each cell a UTF-8 text.

#include <array>
#include <string>

#include "core/journal_entry.h"

namespace tesmira {

inline constexpr int historyColumnCount = 9;

// 时间, 订单编号, 买家, 评价, 来源, 结果, 内容, 原因, 店铺: the later columns
// last (the cause, then the shop), so that the columns of exports made
// before them stay where they were.
const std::array<std::string, historyColumnCount>& historyColumnTitles();

// One entry's cells, in the columns' order; the time as "YYYY-MM-DD HH:MM:SS".
std::array<std::string, historyColumnCount> historyCells(const JournalEntry& entry);

}  // namespace tesmira
