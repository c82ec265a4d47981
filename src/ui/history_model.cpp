/*
 * Presents the journal rows that the current filter selects as a flat table. setFilter counts them
 * once and drops every cached page. data then fetches the page holding a row from the journal on
 * first use, keeping at most pagesKept pages of pageSize entries. Cells and column titles come
 * from the history table helpers, so the model only maps rows to entries.
 */
#include "ui/history_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <limits>

#include "journal/history_table.h"
#include "ui/plain_text.h"

namespace tesmira::ui {

HistoryModel::HistoryModel(RatingJournal& journal, QObject* parent)
    : QAbstractTableModel(parent), journal_(journal) {
    // Starting with a default filter counts the rows before any view asks for them.
    setFilter({});
}

void HistoryModel::setFilter(const HistoryFilter& filter) {
    beginResetModel();
    filter_ = filter;
    pages_.clear();
    // Qt counts rows in int, so a larger count is clamped and rows past it are never shown.
    rows_ = static_cast<int>(
        std::min<std::int64_t>(journal_.count(filter_), std::numeric_limits<int>::max()));
    endResetModel();
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : historyColumnCount;
}

const JournalEntry* HistoryModel::entryAt(int row) const {
    // Row 450 lies on page 2 at position 50, fetched from journal offset 400.
    const int page = row / pageSize;
    auto found = pages_.find(page);
    if (found == pages_.end()) {
        // A view shows a few pages at a time; the others are fetched again.
        if (pages_.size() >= pagesKept)
            pages_.clear();
        found =
            pages_
                .emplace(page, journal_.page(filter_, static_cast<std::int64_t>(page) * pageSize,
                                             pageSize))
                .first;
    }
    const std::size_t at = static_cast<std::size_t>(row % pageSize);
    // A page shorter than expected, when the journal holds fewer rows than counted, gives null,
    // and data then returns an empty value.
    return at < found->second.size() ? &found->second[at] : nullptr;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::ForegroundRole))
        return {};
    const JournalEntry* entry = entryAt(index.row());
    if (entry == nullptr)
        return {};
    if (role == Qt::ForegroundRole) {
        // Every outcome other than confirmed is drawn dark red; confirmed rows keep the view's own
        // colour.
        return entry->outcome == RatingOutcome::confirmed ? QVariant()
                                                          : QVariant(QBrush(QColor(176, 0, 0)));
    }
    const QString cell = QString::fromStdString(historyCells(*entry)[index.column()]);
    return role == Qt::ToolTipRole ? plainToolTip(cell) : cell;
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= historyColumnCount)
        return {};
    return QString::fromStdString(historyColumnTitles()[section]);
}

}  // namespace tesmira::ui
