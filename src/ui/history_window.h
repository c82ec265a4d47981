#pragma once
// The history window ("评价记录"): every rating attempt of the journal, newest
// first, with filters for today, the last 7 days or all, for failures only,
// a search by order number or buyer, and an export to CSV.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include "core/rating_journal.h"
#include "text/local_time.h"
#include "ui/history_model.h"

namespace tesmira::ui {

class HistoryWindow final : public QWidget {
    Q_OBJECT
public:
    HistoryWindow(RatingJournal& journal, const Clock& clock, QWidget* owner = nullptr);

    // Reads the journal again with the filters as they stand.
    void refresh();
    // Writes the rows shown to `file`; says how it went below the table.
    bool exportTo(const QString& file);

    // The controls by role, for the window's tests.
    QComboBox& period() { return period_; }
    QCheckBox& failuresOnly() { return failuresOnly_; }
    QLineEdit& search() { return search_; }
    QPushButton& exportButton() { return exportButton_; }
    QTableView& table() { return table_; }
    QLabel& note() { return note_; }
    // The export's file dialog while it is open.
    QWidget* exportDialog() const { return exportDialog_; }
    HistoryModel& model() { return model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    RatingJournal& journal_;
    const Clock& clock_;
    HistoryModel model_;
    QComboBox period_;
    QCheckBox failuresOnly_;
    QLineEdit search_;
    QPushButton exportButton_;
    QTableView table_;
    QLabel note_;
    QTimer searchPause_;  // a search runs once the typing pauses
    QPointer<QWidget> exportDialog_;

    HistoryFilter currentFilter() const;
    void chooseExportFile();
};

}  // namespace tesmira::ui
