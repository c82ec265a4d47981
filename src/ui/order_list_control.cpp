/*
 * Drives a QTreeWidget as a flat list of rows whose cells hold byte strings. Each cell keeps its
 * raw bytes under bytesRole and shows them decoded with fromGbk, so cellText returns exactly what
 * was put. A multimap from each row's first-column bytes to its item lets findRow look an order up
 * without reading cells; setCellText, insertRow, deleteRow and forget keep it in step with the
 * rows.
 */
#include "ui/order_list_control.h"

#include <QHeaderView>
#include <algorithm>

#include "ui/gbk_qt.h"
#include "ui/plain_text.h"

namespace tesmira::ui {
namespace {

constexpr int bytesRole = Qt::UserRole;
// Set on column 0 only and shared by the whole row: every cell's tip and the row's tint read it.
constexpr int noteRole = Qt::UserRole + 1;  // the row's note, on its first cell

std::string bytesOf(const QTreeWidgetItem* item, int column) {
    const QByteArray bytes = item->data(column, bytesRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A cell's tip: its whole text, which a narrow column may cut, and the row's note.
void showTip(QTreeWidgetItem* item, int column) {
    const QString note = item->data(0, noteRole).toString();
    const QString text = item->text(column);
    // With no note the tip is the text alone; else the text, a line break and the note.
    item->setToolTip(column, plainToolTip(note.isEmpty() ? text : text + QChar('\n') + note));
}

// Keeps the bytes, the shown text and the tip of one cell together.
void putBytes(QTreeWidgetItem* item, int column, std::string_view text) {
    item->setData(column, bytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    item->setText(column, fromGbk(text));
    showTip(item, column);
}

}  // namespace

// Columns are fixed at construction: titles, alignments and widths come from the list, header
// sorting is off, and the header neither stretches nor moves, so column indexes stay those given.
OrderListControl::OrderListControl(QTreeWidget& view, std::initializer_list<ListColumn> columns)
    : view_(view), columns_(static_cast<int>(columns.size())) {
    view_.setColumnCount(columns_);
    view_.setRootIsDecorated(false);
    view_.setUniformRowHeights(true);
    view_.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_.setSelectionBehavior(QAbstractItemView::SelectRows);
    view_.setSortingEnabled(false);
    view_.setContextMenuPolicy(Qt::CustomContextMenu);
    auto* header = new QTreeWidgetItem;
    int index = 0;
    for (const ListColumn& column : columns) {
        header->setText(index, column.title);
        header->setTextAlignment(index, column.alignment);
        view_.setColumnWidth(index, column.width);
        alignments_.push_back(column.alignment);
        ++index;
    }
    view_.setHeaderItem(header);
    view_.header()->setStretchLastSection(false);
    view_.header()->setSectionsMovable(false);
    view_.header()->setSectionResizeMode(QHeaderView::Interactive);
}

int OrderListControl::rowCount() const {
    return view_.topLevelItemCount();
}

std::string OrderListControl::cellText(int row, int column) const {
    const QTreeWidgetItem* item = view_.topLevelItem(row);
    if (item == nullptr || column < 0 || column >= columns_)
        return {};
    return bytesOf(item, column);
}

void OrderListControl::setCellText(int row, int column, std::string_view text) {
    QTreeWidgetItem* item = view_.topLevelItem(row);
    if (item == nullptr || column < 0 || column >= columns_)
        return;
    // Column 0 is the lookup key; forget() must run before putBytes, while the cell still holds
    // the old key, so the old entry is dropped before the new one is added.
    if (column == 0) {
        forget(item);
        byOrderId_.emplace(std::string(text), item);
    }
    putBytes(item, column, text);
}

void OrderListControl::setRowNote(int row, std::string_view note) {
    QTreeWidgetItem* item = view_.topLevelItem(row);
    if (item == nullptr)
        return;
    // An empty note clears the tint and leaves each tip as the plain text.
    item->setData(0, noteRole, fromGbk(note));
    for (int column = 0; column < columns_; ++column) {
        showTip(item, column);
        item->setBackground(column, note.empty() ? QBrush() : QBrush(QColor(255, 236, 179)));
    }
}

int OrderListControl::findRow(std::string_view text) const {
    // A key may map to several rows; the lowest row index wins, and -1 means none.
    const auto [first, last] = byOrderId_.equal_range(std::string(text));
    int found = -1;
    for (auto it = first; it != last; ++it) {
        const int row = view_.indexOfTopLevelItem(it->second);
        if (found == -1 || row < found)
            found = row;
    }
    return found;
}

int OrderListControl::insertRow(int index, std::string_view text) {
    // Example: with 5 rows, index 9 appends at 5 and -2 inserts at 0; the index actually used is
    // returned.
    index = std::clamp(index, 0, rowCount());
    auto* item = new QTreeWidgetItem;
    for (int column = 0; column < columns_; ++column) {
        putBytes(item, column, "");
        item->setTextAlignment(column, alignments_[column] | Qt::AlignVCenter);
    }
    putBytes(item, 0, text);
    view_.insertTopLevelItem(index, item);
    byOrderId_.emplace(std::string(text), item);
    return index;
}

void OrderListControl::deleteRow(int row) {
    QTreeWidgetItem* item = view_.topLevelItem(row);
    if (item == nullptr)
        return;
    // Removed from the map before deletion, while its key can still be read.
    forget(item);
    delete view_.takeTopLevelItem(row);
}

int OrderListControl::currentRow() const {
    QTreeWidgetItem* current = view_.currentItem();
    // The current item counts only while it is selected; else the first selected row, or -1 with
    // none.
    if (current != nullptr && current->isSelected())
        return view_.indexOfTopLevelItem(current);
    const std::vector<int> selected = selectedRows();
    return selected.empty() ? -1 : selected.front();
}

std::vector<int> OrderListControl::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : view_.selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void OrderListControl::sortRows(
    int column, const std::function<bool(std::string_view, std::string_view)>& isBefore) {
    struct Row {
        std::string key;
        QTreeWidgetItem* item;
        bool selected;
    };
    // Rows are detached, stable-sorted by their bytes in column with isBefore, and put back, so
    // equal keys keep their order. takeChildren detaches without deleting; selection and the
    // current item are restored afterwards.
    std::vector<Row> rows;
    QTreeWidgetItem* current = view_.currentItem();
    for (int row = 0; row < view_.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = view_.topLevelItem(row);
        rows.push_back({bytesOf(item, column), item, item->isSelected()});
    }
    view_.invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const Row& a, const Row& b) { return isBefore(a.key, b.key); });
    QList<QTreeWidgetItem*> items;
    for (const Row& row : rows)
        items.append(row.item);
    view_.addTopLevelItems(items);
    for (const Row& row : rows)
        row.item->setSelected(row.selected);
    if (current != nullptr)
        view_.setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
}

void OrderListControl::setVisible(bool visible) {
    view_.setVisible(visible);
}

void OrderListControl::forget(QTreeWidgetItem* item) {
    const std::string key = bytesOf(item, 0);
    const auto [first, last] = byOrderId_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        // Only the entry for this very item goes; another row with the same key keeps its own.
        if (it->second == item) {
            byOrderId_.erase(it);
            return;
        }
    }
}

}  // namespace tesmira::ui
