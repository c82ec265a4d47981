#pragma once
// The history window ("评价记录"): every rating attempt of the journal, newest
// first, with filters for today, the last 7 days or all, for one shop, for
// failures only, a search by order number or buyer, and an export to a
// workbook or a CSV; and beside the table, two charts: the ratings of the
// last 30 days and the orders listed now by the day they fall due.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "core/rating_journal.h"
#include "shell/listed_orders.h"
#include "text/local_time.h"
#include "ui/due_chart.h"
#include "ui/history_model.h"
#include "ui/ratings_chart.h"

namespace tesmira::ui {

class HistoryWindow final : public QWidget {
    Q_OBJECT
public:
    using ListedOrdersSource = std::function<std::vector<ListedOrders>()>;

    HistoryWindow(RatingJournal& journal, const Clock& clock, ListedOrdersSource listed = {},
                  QWidget* owner = nullptr);

    // Reads the journal again with the filters as they stand: the table, the
    // shops to filter by, both charts.
    void refresh();
    // Counts the listed orders again for the due chart: after every read of
    // the marketplace, cheap beside a read of the journal.
    void showListedOrders();
    // Writes the rows shown to `file`, a workbook unless its name ends in
    // .csv; says how it went below the table.
    bool exportTo(const QString& file);

    // The controls by role, for the window's tests.
    QComboBox& period() { return period_; }
    QComboBox& shop() { return shop_; }
    QCheckBox& failuresOnly() { return failuresOnly_; }
    QLineEdit& search() { return search_; }
    QPushButton& exportButton() { return exportButton_; }
    QTabWidget& tabs() { return tabs_; }
    QTableView& table() { return table_; }
    RatingsChart& ratingsChart() { return ratingsChart_; }
    DueChart& dueChart() { return dueChart_; }
    QLabel& note() { return note_; }
    // The export's file dialog while it is open.
    QWidget* exportDialog() const { return exportDialog_; }
    HistoryModel& model() { return model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    RatingJournal& journal_;
    const Clock& clock_;
    ListedOrdersSource listed_;
    HistoryModel model_;
    QComboBox period_;
    QComboBox shop_;  // every shop, then each shop of the journal
    QCheckBox failuresOnly_;
    QLineEdit search_;
    QPushButton exportButton_;
    QTabWidget tabs_;
    QTableView table_;
    RatingsChart ratingsChart_;
    DueChart dueChart_;
    QLabel note_;
    QTimer searchPause_;  // a search runs once the typing pauses
    QPointer<QWidget> exportDialog_;

    HistoryFilter currentFilter() const;
    // The shop chosen, UTF-8; empty for every shop.
    std::string chosenShop() const;
    void showShopsOfTheJournal();
    void chooseExportFile();
};

}  // namespace tesmira::ui
