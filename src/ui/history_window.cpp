#include "ui/history_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "journal/history_csv.h"

namespace tesmira::ui {
namespace {

constexpr std::int64_t day = 86400;

enum Period { today, lastSevenDays, all };

}  // namespace

HistoryWindow::HistoryWindow(RatingJournal& journal, const Clock& clock, QWidget* owner)
    : QWidget(owner, Qt::Window), journal_(journal), clock_(clock), model_(journal) {
    setWindowTitle(QStringLiteral("评价记录"));
    resize(900, 560);

    period_.addItems({QStringLiteral("今天"), QStringLiteral("7 天"), QStringLiteral("全部")});
    period_.setCurrentIndex(all);
    failuresOnly_.setText(QStringLiteral("只看失败"));
    search_.setPlaceholderText(QStringLiteral("订单号或买家"));
    search_.setClearButtonEnabled(true);
    exportButton_.setText(QStringLiteral("导出 CSV"));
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
    for (const auto& [column, width] :
         {std::pair{0, 140}, {1, 140}, {2, 130}, {3, 50}, {4, 50}, {5, 80}, {6, 200}}) {
        table_.setColumnWidth(column, width);
    }

    auto* filters = new QHBoxLayout;
    filters->addWidget(&period_);
    filters->addWidget(&failuresOnly_);
    filters->addWidget(&search_, 1);
    filters->addWidget(&exportButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(&table_, 1);
    layout->addWidget(&note_);

    connect(&period_, &QComboBox::currentIndexChanged, this, &HistoryWindow::refresh);
    connect(&failuresOnly_, &QCheckBox::toggled, this, &HistoryWindow::refresh);
    connect(&search_, &QLineEdit::textChanged, &searchPause_, qOverload<>(&QTimer::start));
    connect(&searchPause_, &QTimer::timeout, this, &HistoryWindow::refresh);
    connect(&exportButton_, &QPushButton::clicked, this, &HistoryWindow::chooseExportFile);
}

HistoryFilter HistoryWindow::currentFilter() const {
    HistoryFilter filter;
    const std::int64_t midnight = startOfDay(clock_.now()).secondsSinceEpoch;
    if (period_.currentIndex() == today)
        filter.since = midnight;
    else if (period_.currentIndex() == lastSevenDays)
        filter.since = midnight - 6 * day;
    filter.failuresOnly = failuresOnly_.isChecked();
    filter.search = search_.text().trimmed().toStdString();
    return filter;
}

void HistoryWindow::refresh() {
    searchPause_.stop();
    model_.setFilter(currentFilter());
    note_.setText(QStringLiteral("共 %1 条").arg(model_.rowCount()));
}

void HistoryWindow::showEvent(QShowEvent* event) {
    refresh();  // what was rated while the window was closed
    QWidget::showEvent(event);
}

bool HistoryWindow::exportTo(const QString& file) {
    const HistoryExport done = exportHistoryCsv(journal_, model_.filter(), file.toStdString());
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
    return static_cast<bool>(done);
}

void HistoryWindow::chooseExportFile() {
    if (exportDialog_) {
        exportDialog_->raise();
        return;
    }
    // Modal to this window without a loop of its own: ratings and ticks go on
    // while the seller picks the file.
    auto* dialog =
        new QFileDialog(this, QStringLiteral("导出 CSV"), QString(), QStringLiteral("CSV (*.csv)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->selectFile(QStringLiteral("评价记录.csv"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& file) {
        if (!file.isEmpty())
            exportTo(file);
    });
    exportDialog_ = dialog;
    dialog->open();
}

}  // namespace tesmira::ui
