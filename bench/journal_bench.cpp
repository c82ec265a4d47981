// The journal of ratings: recording one attempt (goal under 1 ms, with WAL
// and normal syncing), against appending the same row as a line to a plain
// file; exporting a million attempts as CSV, against writing as many bytes.

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "journal/history_csv.h"
#include "million_journal.h"

namespace {

using namespace tesmira;
using Clock = std::chrono::steady_clock;

// Uses the monotonic steady clock, so a change of the wall clock during a run cannot skew a
// figure; the result is in seconds as a double.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void recordingOneAttempt(const std::filesystem::path& directory) {
    constexpr int attempts = 5000;
    // The record folder is emptied first, so every run records into a fresh journal and also
    // starts the plain file below from nothing.
    std::filesystem::remove_all(directory / "record");
    SqliteJournal journal(journalFileIn(directory / "record"));
    const auto start = Clock::now();
    for (int n = 0; n < attempts; ++n) {
        JournalEntry entry = bench::benchEntry(n);
        journal.record(entry);
    }
    // The mean over all 5000 attempts: for example, 2.5 s in all gives 500 us an attempt.
    const double perRecord = secondsSince(start) / attempts;

    std::FILE* plain = std::fopen((directory / "record" / "plain.txt").c_str(), "ab");
    const auto plainStart = Clock::now();
    for (int n = 0; n < attempts; ++n) {
        const JournalEntry entry = bench::benchEntry(n);
        std::fprintf(plain, "%lld,%s,%s,%s,%s\n", static_cast<long long>(entry.time),
                     entry.account.c_str(), entry.orderId.c_str(), entry.buyerName.c_str(),
                     entry.text.c_str());
        // Flushing after every line hands each line to the system one at a time, as each journal
        // record is written on its own; without it, stdio would batch the lines and the baseline
        // would mostly time copies in memory.
        std::fflush(plain);
    }
    const double perLine = secondsSince(plainStart) / attempts;
    std::fclose(plain);
    std::printf(
        "figure: recording one attempt in the journal: %.1f us (goal under 1 ms) %s, %.1fx "
        "appending it as a line to a plain file (%.1f us)\n",
        perRecord * 1e6, perRecord < 1e-3 ? "met" : "NOT met", perRecord / perLine, perLine * 1e6);
}

void exportingAMillion(const std::filesystem::path& directory) {
    const std::filesystem::path file = journalFileIn(directory / "million");
    // The million-attempt journal is made only when it is missing, so later runs reuse it and time
    // the export alone.
    if (!bench::ensureMillionJournal(file)) {
        std::printf("figure: the million-attempt journal cannot be made\n");
        return;
    }
    SqliteJournal journal(file);
    const std::filesystem::path csv = directory / "million.csv";
    const auto start = Clock::now();
    const auto rows = exportHistoryCsv(journal, {}, csv);
    const double seconds = secondsSince(start);
    const auto bytes = std::filesystem::file_size(csv);

    // The same number of bytes written by themselves.
    const std::string block(1 << 20, 'x');
    std::FILE* plain = std::fopen((directory / "plain.csv").c_str(), "wb");
    const auto plainStart = Clock::now();
    // Whole 1 MiB blocks are written until at least the CSV's size is reached, so the total can
    // run up to one block over: a 150.3 MB export takes 144 blocks, 150,994,944 bytes.
    for (std::uintmax_t written = 0; written < bytes; written += block.size())
        std::fwrite(block.data(), 1, block.size(), plain);
    std::fflush(plain);
    std::fclose(plain);
    // The clock is read after fclose, so the baseline's time includes closing the file.
    const double plainSeconds = secondsSince(plainStart);
    std::printf(
        "figure: exporting %lld attempts as CSV: %.2f s, %.0f rows a second, %.1fx writing the "
        "same %.0f MB alone\n",
        static_cast<long long>(rows.rows), seconds, rows.rows / seconds, seconds / plainSeconds,
        bytes / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path directory = argc > 1 ? argv[1] : "journal-bench";
    std::filesystem::create_directories(directory);
    recordingOneAttempt(directory);
    exportingAMillion(directory);
}
