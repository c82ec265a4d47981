#pragma once
// The journal of ratings as a table model: it knows how many rows the filter
// selects and fetches them a page at a time as the view asks, so that a
// journal of a million attempts opens and scrolls at once.

#include <QAbstractTableModel>
#include <map>
#include <vector>

#include "core/rating_journal.h"

namespace tesmira::ui {

class HistoryModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit HistoryModel(RatingJournal& journal, QObject* parent = nullptr);

    // Shows what `filter` selects, from the first (newest) row.
    void setFilter(const HistoryFilter& filter);
    const HistoryFilter& filter() const { return filter_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static constexpr int pageSize = 200;
    static constexpr std::size_t pagesKept = 64;

    RatingJournal& journal_;
    HistoryFilter filter_;
    int rows_ = 0;
    mutable std::map<int, std::vector<JournalEntry>> pages_;

    const JournalEntry* entryAt(int row) const;
};

}  // namespace tesmira::ui
