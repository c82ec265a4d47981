#pragma once
// A journal of a million rating attempts for the benchmarks, made once in
// the build directory and kept for the next runs (making it takes a while:
// each attempt is its own transaction, as in the program).

#include <filesystem>

#include "journal/sqlite_journal.h"

namespace tesmira::bench {

inline constexpr std::int64_t millionRows = 1000000;

inline JournalEntry benchEntry(std::int64_t n) {
    JournalEntry entry;
    entry.time = 1796000000 + n * 30;
    entry.account = "星光小店";
    entry.orderId = std::to_string(3100000000000000LL + n);
    entry.buyerName = n % 7 == 0 ? "快乐的小猫咪" : "buyer" + std::to_string(n % 1000);
    entry.good = n % 11 != 0;
    entry.source = n % 5 == 0 ? RatingSource::orderMenu : RatingSource::automatic;
    entry.text = entry.good ? "欢迎光临！" : "差评：拍下不付款, 说\"好\"\n又反悔";
    entry.outcome = n % 13 == 0 ? RatingOutcome::refused : RatingOutcome::confirmed;
    return entry;
}

// The journal of a million attempts at `file`, made if it is not there.
inline bool ensureMillionJournal(const std::filesystem::path& file) {
    SqliteJournal journal(file);
    if (!journal.available())
        return false;
    for (std::int64_t n = journal.count({}); n < millionRows; ++n) {
        JournalEntry entry = benchEntry(n);
        if (!journal.record(entry))
            return false;
    }
    return true;
}

}  // namespace tesmira::bench
