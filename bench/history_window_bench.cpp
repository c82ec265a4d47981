// The history window on a journal of a million rating attempts: opening it
// (to its first painted rows) and scrolling to its end (goal under 1 s each),
// and its charts counted again from the journal and drawn (goal under
// 0.2 s), against one page of 200 rows read from the journal alone.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "million_journal.h"
#include "ui/history_window.h"

namespace {

using namespace tesmira;

// Counts the paints of the table's rows.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Runs the event loop until the rows have been painted once more.
void untilPainted(PaintCounter& counter) {
    const int before = counter.paints;
    QElapsedTimer limit;
    limit.start();
    while (counter.paints == before && limit.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const std::filesystem::path directory = argc > 1 ? argv[1] : "journal-bench";
    const std::filesystem::path file = journalFileIn(directory / "million");
    if (!bench::ensureMillionJournal(file)) {
        std::printf("figure: the million-attempt journal cannot be made\n");
        return 1;
    }
    SqliteJournal journal(file);

    QElapsedTimer timer;
    timer.start();
    const auto page = journal.page({}, 0, 200);
    const double pageSeconds = timer.nsecsElapsed() / 1e9;

    const LocalTime now{1796000000 + bench::millionRows * 30};
    struct FixedNow final : Clock {
        LocalTime at;
        LocalTime now() const override { return at; }
    } clock;
    clock.at = now;

    timer.restart();
    ui::HistoryWindow window(journal, clock);
    PaintCounter counter;
    window.table().viewport()->installEventFilter(&counter);
    window.show();
    untilPainted(counter);
    const double openSeconds = timer.nsecsElapsed() / 1e9;

    timer.restart();
    window.table().scrollToBottom();
    untilPainted(counter);
    const double scrollSeconds = timer.nsecsElapsed() / 1e9;
    const bool atEnd = window.table().verticalScrollBar()->value() ==
                       window.table().verticalScrollBar()->maximum();

    // The charts' tab: both counted again from the journal, then drawn.
    PaintCounter chartPaints;
    window.ratingsChart().installEventFilter(&chartPaints);
    window.tabs().setCurrentIndex(1);
    untilPainted(chartPaints);
    timer.restart();
    window.refresh();
    untilPainted(chartPaints);
    const double chartSeconds = timer.nsecsElapsed() / 1e9;

    std::printf(
        "figure: the history window on %d attempts opens in %.3f s (goal under 1 s) %s, %.1fx "
        "one page of %zu rows read alone (%.1f ms)\n",
        window.model().rowCount(), openSeconds, openSeconds < 1 ? "met" : "NOT met",
        openSeconds / pageSeconds, page.size(), pageSeconds * 1e3);
    std::printf(
        "figure: scrolling it to its last row takes %.3f s (goal under 1 s) %s, %.1fx that "
        "page%s\n",
        scrollSeconds, scrollSeconds < 1 && atEnd ? "met" : "NOT met", scrollSeconds / pageSeconds,
        atEnd ? "" : " (the end was not reached)");
    std::printf(
        "figure: its charts, the last 30 days counted again from the journal and drawn, take "
        "%.3f s (goal under 0.2 s) %s, %.1fx that page\n",
        chartSeconds, chartSeconds < 0.2 ? "met" : "NOT met", chartSeconds / pageSeconds);
    return 0;
}
