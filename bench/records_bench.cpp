// The seller's record on a journal of a million rating attempts: writing it
// as a workbook (goal at most 3x the CSV export of the same journal, measured
// in the same run, and at most 64 MB more resident memory while it writes),
// with the workbook library's own share (the same cells written through it
// from memory, with no journal and none of the export's own work); and the
// figures of the last 30 days' chart (goal under 0.2 s with its drawing; here
// the figures alone), against counting the whole journal once.

#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "journal/history_csv.h"
#include "journal/history_table.h"
#include "journal/history_xlsx.h"
#include "journal/rating_days.h"
#include "million_journal.h"

namespace {

using namespace tesmira;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 where it
// cannot be read.
long statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// The peak resident memory from now on is measured from what is resident now.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The million attempts' cells written straight through the library, in its
// constant-memory mode as the export writes them; the seconds it took.
double libraryAlone(const std::filesystem::path& file) {
    std::string temporaryFolder = file.parent_path().string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = temporaryFolder.data();
    const auto start = Clock::now();
    lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd hh:mm:ss");
    for (std::int64_t n = 0; n < bench::millionRows; ++n) {
        const JournalEntry entry = bench::benchEntry(n);
        const auto cells = historyCells(entry);
        const auto row = static_cast<lxw_row_t>(n + 1);
        worksheet_write_number(sheet, row, 0, 25569 + entry.time / 86400.0, date);
        for (int column = 1; column < historyColumnCount; ++column)
            worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column),
                                   cells[column].c_str(), nullptr);
    }
    workbook_close(book);
    return secondsSince(start);
}

void writingTheWorkbook(SqliteJournal& journal, const std::filesystem::path& directory) {
    journal.count({});  // the journal's pages read once, for both exports alike
    const auto csvStart = Clock::now();
    const HistoryExport csv = exportHistoryCsv(journal, {}, directory / "million.csv");
    const double csvSeconds = secondsSince(csvStart);

    resetPeakMemory();
    const long before = statusKilobytes("VmRSS");
    const auto start = Clock::now();
    const HistoryExport workbook = exportHistoryXlsx(journal, {}, directory / "million.xlsx");
    const double seconds = secondsSince(start);
    const double grownMb = (statusKilobytes("VmHWM") - before) / 1024.0;
    if (!csv || !workbook) {
        std::printf("figure: the exports of the million-attempt journal failed\n");
        return;
    }
    const double librarySeconds = libraryAlone(directory / "library.xlsx");
    const double ratio = seconds / csvSeconds;
    std::printf(
        "figure: writing %lld attempts as a workbook: %.2f s, %.1fx the CSV export (%.2f s, goal "
        "at most 3x) %s; %.0f MB\n",
        static_cast<long long>(workbook.rows), seconds, ratio, csvSeconds,
        ratio <= 3 ? "met" : "NOT met",
        std::filesystem::file_size(directory / "million.xlsx") / 1e6);
    std::printf(
        "figure: of which the workbook library's own, writing the same cells from memory: %.2f "
        "s, %.1fx the CSV export\n",
        librarySeconds, librarySeconds / csvSeconds);
    std::printf(
        "figure: resident memory grown while writing the workbook: %.1f MB (goal at most 64 MB) "
        "%s\n",
        grownMb, grownMb <= 64 ? "met" : "NOT met");
}

template <typename Work>
double bestOfFive(Work work) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, secondsSince(start));
    }
    return best;
}

void thirtyDaysFigures(SqliteJournal& journal) {
    // The newest attempt's day is today: its 30 days hold 86,400 attempts.
    const LocalTime now{bench::benchEntry(bench::millionRows - 1).time};
    int ratings = 0;
    const double seconds = bestOfFive([&] {
        ratings = 0;
        for (const RatingDay& day : ratingsByDay(journal, now))
            ratings += day.goodConfirmed + day.badConfirmed + day.failed;
    });
    std::int64_t counted = 0;
    const double countSeconds = bestOfFive([&] { counted = journal.count({}); });
    std::printf(
        "figure: the last 30 days' chart figures (%d of %lld attempts): %.3f s (goal under 0.2 s "
        "with the drawing) %s, %.2fx counting the whole journal (%.3f s)\n",
        ratings, static_cast<long long>(counted), seconds, seconds < 0.2 ? "met" : "NOT met",
        seconds / countSeconds, countSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path directory = argc > 1 ? argv[1] : "journal-bench";
    std::filesystem::create_directories(directory);
    const std::filesystem::path file = journalFileIn(directory / "million");
    if (!bench::ensureMillionJournal(file)) {
        std::printf("figure: the million-attempt journal cannot be made\n");
        return 1;
    }
    SqliteJournal journal(file);
    thirtyDaysFigures(journal);
    writingTheWorkbook(journal, directory);
}
