/*
 * Builds the history window from member widgets laid out in the constructor, and ties every filter
 * control to refresh. refresh updates the shop list, resets the model with currentFilter, writes
 * the row count below the table, reloads the ratings chart and recounts the listed orders for the
 * due chart. Typing restarts a 300 ms single-shot timer, so a search runs once the typing pauses.
 * Export goes through a file dialog that does not block, and the chosen file goes to exportTo.
 */
#include "ui/history_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "journal/history_csv.h"
#include "journal/history_xlsx.h"

namespace tesmira::ui {
namespace {

constexpr std::int64_t day = 86400;

// These values follow the order of the items added to period_, and currentFilter compares the
// combo's index against them.
enum Period { today, lastSevenDays, all };

}  // namespace

HistoryWindow::HistoryWindow(RatingJournal& journal, const Clock& clock, ListedOrdersSource listed,
                             QWidget* owner)
    : QWidget(owner, Qt::Window),
      journal_(journal),
      clock_(clock),
      listed_(std::move(listed)),
      model_(journal) {
    setWindowTitle(QStringLiteral("评价记录"));
    resize(960, 600);

    period_.addItems({QStringLiteral("今天"), QStringLiteral("7 天"), QStringLiteral("全部")});
    period_.setCurrentIndex(all);
    failuresOnly_.setText(QStringLiteral("只看失败"));
    search_.setPlaceholderText(QStringLiteral("订单号或买家"));
    search_.setClearButtonEnabled(true);
    shop_.addItem(QStringLiteral("全部店铺"));
    shop_.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // showShopsOfTheJournal shows the box once the journal holds more than one shop.
    shop_.hide();  // until the journal holds more than one shop
    exportButton_.setText(QStringLiteral("导出"));
    // Plain text makes a chosen file name show literally, even if it looks like markup.
    note_.setTextFormat(Qt::PlainText);  // it names the file chosen
    searchPause_.setSingleShot(true);
    searchPause_.setInterval(300);

    table_.setModel(&model_);
    table_.setSelectionBehavior(QAbstractItemView::SelectRows);
    table_.setAlternatingRowColors(true);
    table_.verticalHeader()->hide();
    // Rows of one height, so that the view never measures a million of them.
    table_.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_.verticalHeader()->setDefaultSectionSize(22);
    table_.horizontalHeader()->setStretchLastSection(true);
    // Widths in pixels for the first eight columns; the last one also stretches to fill the row.
    for (const auto& [column, width] :
         {std::pair{0, 140}, {1, 140}, {2, 130}, {3, 50}, {4, 50}, {5, 80}, {6, 200}, {7, 160}}) {
        table_.setColumnWidth(column, width);
    }

    // These layouts and the charts widget are created without an owner; adding them to the
    // window's layout and tabs gives them one.
    auto* filters = new QHBoxLayout;
    filters->addWidget(&period_);
    filters->addWidget(&shop_);
    filters->addWidget(&failuresOnly_);
    filters->addWidget(&search_, 1);
    filters->addWidget(&exportButton_);
    auto* charts = new QWidget;
    auto* chartsLayout = new QVBoxLayout(charts);
    chartsLayout->addWidget(&ratingsChart_, 1);
    chartsLayout->addWidget(&dueChart_, 1);
    tabs_.addTab(&table_, QStringLiteral("记录"));
    tabs_.addTab(charts, QStringLiteral("图表"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(&tabs_, 1);
    layout->addWidget(&note_);

    connect(&period_, &QComboBox::currentIndexChanged, this, &HistoryWindow::refresh);
    connect(&shop_, &QComboBox::currentIndexChanged, this, &HistoryWindow::refresh);
    connect(&failuresOnly_, &QCheckBox::toggled, this, &HistoryWindow::refresh);
    // qOverload selects start() with no arguments, so each keystroke restarts the pause.
    connect(&search_, &QLineEdit::textChanged, &searchPause_, qOverload<>(&QTimer::start));
    connect(&searchPause_, &QTimer::timeout, this, &HistoryWindow::refresh);
    connect(&exportButton_, &QPushButton::clicked, this, &HistoryWindow::chooseExportFile);
}

HistoryFilter HistoryWindow::currentFilter() const {
    HistoryFilter filter;
    // Periods start at local midnight. lastSevenDays covers today plus the six days before it, and
    // "all" leaves since unset.
    const std::int64_t midnight = startOfDay(clock_.now()).secondsSinceEpoch;
    if (period_.currentIndex() == today)
        filter.since = midnight;
    else if (period_.currentIndex() == lastSevenDays)
        filter.since = midnight - 6 * day;
    filter.account = chosenShop();
    filter.failuresOnly = failuresOnly_.isChecked();
    filter.search = search_.text().trimmed().toStdString();
    return filter;
}

std::string HistoryWindow::chosenShop() const {
    // Index 0 is the every-shop entry, and -1 means no item is chosen; both give an empty string.
    return shop_.currentIndex() <= 0 ? std::string() : shop_.currentText().toStdString();
}

void HistoryWindow::showShopsOfTheJournal() {
    const std::vector<std::string> accounts = journal_.accounts();
    QStringList shops;
    for (const std::string& account : accounts)
        shops << QString::fromStdString(account);
    QStringList shown;
    for (int i = 1; i < shop_.count(); ++i)
        shown << shop_.itemText(i);
    // The items after the first are compared with the journal's accounts in order, and the box is
    // rebuilt only when they differ.
    if (shops != shown) {
        // The shop chosen stays chosen; the list only grows while the
        // journal does.
        const QString chosen = shop_.currentIndex() > 0 ? shop_.currentText() : QString();
        // Blocking signals keeps the rebuild from firing currentIndexChanged and calling refresh
        // from inside refresh.
        const QSignalBlocker quiet(shop_);
        while (shop_.count() > 1)
            shop_.removeItem(1);
        shop_.addItems(shops);
        // A chosen shop no longer listed makes findText return -1, which falls back to index 0.
        shop_.setCurrentIndex(std::max(0, shop_.findText(chosen)));
    }
    // A chosen shop keeps the box visible even with one account, so the filter in force stays
    // visible.
    shop_.setVisible(shops.size() > 1 || shop_.currentIndex() > 0);
}

void HistoryWindow::refresh() {
    // Stopping the timer keeps a pending search pause from refreshing a second time.
    searchPause_.stop();
    // The shop list is brought up to date before currentFilter and the charts read the chosen
    // shop.
    showShopsOfTheJournal();
    model_.setFilter(currentFilter());
    note_.setText(QStringLiteral("共 %1 条").arg(model_.rowCount()));
    ratingsChart_.setDays(ratingsByDay(journal_, clock_.now(), chosenShop()));
    showListedOrders();
}

void HistoryWindow::showListedOrders() {
    const std::string shop = chosenShop();
    std::vector<LocalTime> dealTimes;
    std::vector<int> thresholds;
    // An empty source leaves no deal times and no thresholds.
    if (listed_) {
        for (const ListedOrders& orders : listed_()) {
            if (!shop.empty() && orders.account != shop)
                continue;
            dealTimes.insert(dealTimes.end(), orders.dealTimes.begin(), orders.dealTimes.end());
            // Each distinct threshold is kept once, then sorted, so the chart's labels stack in
            // ascending order.
            if (std::ranges::find(thresholds, orders.autoRateDays) == thresholds.end())
                thresholds.push_back(orders.autoRateDays);
        }
    }
    std::ranges::sort(thresholds);
    const LocalTime now = clock_.now();
    // The threshold of a single shop gives the day of its first automatic
    // rating; the chart marks every shop's.
    dueChart_.setDue(ordersByDueDay(dealTimes, now, thresholds.size() == 1 ? thresholds[0] : 0),
                     thresholds, now);
}

void HistoryWindow::showEvent(QShowEvent* event) {
    // The refresh runs before the base class shows the window, so it appears with fresh contents.
    refresh();  // what was rated while the window was closed
    QWidget::showEvent(event);
}

bool HistoryWindow::exportTo(const QString& file) {
    // Only a case-insensitive .csv ending picks CSV; every other name, .xlsx included, is written
    // as a workbook.
    const bool csv = file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    const HistoryExport done =
        csv ? exportHistoryCsv(journal_, model_.filter(), file.toStdString())
            : exportHistoryXlsx(journal_, model_.filter(), file.toStdString());
    switch (done.failure) {
        case ExportFailure::none:
            note_.setText(QStringLiteral("已导出 %1 条到 %2").arg(done.rows).arg(file));
            break;
        case ExportFailure::journalFile:
            note_.setText(QStringLiteral("%1 是评价记录本身的文件，不能导出到这里").arg(file));
            break;
        case ExportFailure::cannotWrite:
            note_.setText(QStringLiteral("无法写入 %1").arg(file));
            break;
    }
    // The success flag comes from HistoryExport's own bool conversion, not from the failure
    // switched on above.
    return static_cast<bool>(done);
}

void HistoryWindow::chooseExportFile() {
    // Only one dialog at a time. The QPointer turns null once the dialog closes and deletes
    // itself, which allows a new one.
    if (exportDialog_) {
        exportDialog_->raise();
        return;
    }
    // Modal to this window without a loop of its own: ratings and ticks go on
    // while the seller picks the file.
    // The workbook for the seller's books, the CSV for other programs.
    auto* dialog = new QFileDialog(this, QStringLiteral("导出评价记录"));
    const QString workbook = QStringLiteral("工作簿 (*.xlsx)");
    dialog->setNameFilters({workbook, QStringLiteral("CSV (*.csv)")});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDefaultSuffix(QStringLiteral("xlsx"));
    dialog->selectFile(QStringLiteral("评价记录.xlsx"));
    // A name typed without its ending takes the kind chosen below it.
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, workbook](const QString& kind) {
        // Switching the file kind changes the ending added to a name typed without one.
        dialog->setDefaultSuffix(kind == workbook ? QStringLiteral("xlsx") : QStringLiteral("csv"));
    });
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        // An empty selection writes nothing.
        if (!file.isEmpty())
            exportTo(file);
    });
    exportDialog_ = dialog;
    // open() shows the dialog modal to this window and returns at once, without a loop of its own.
    dialog->open();
}

}  // namespace tesmira::ui
