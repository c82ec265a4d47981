#pragma once
// The journal in one SQLite file: WAL mode with normal syncing, one row per
// attempt committed when it is recorded, so that a killed program loses at
// most the attempt in flight and never damages the file. A file that is not
// a database, or a damaged one, is moved aside (never overwritten) and a new
// journal begins.

#include <deque>
#include <filesystem>
#include <functional>

#include "core/rating_journal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tesmira {

class SqliteJournal final : public RatingJournal {
public:
    // Opens the journal, creating the file and its directory as needed.
    explicit SqliteJournal(std::filesystem::path file);
    ~SqliteJournal() override;
    SqliteJournal(const SqliteJournal&) = delete;
    SqliteJournal& operator=(const SqliteJournal&) = delete;

    // False when the journal could not be opened (a read-only disk, say):
    // every call then fails quietly. One that another connection held busy
    // is opened again at the next attempt recorded.
    bool available() const { return database_ != nullptr; }

    // Attempts that met the database busy, kept here until it is free; past
    // this many the oldest go.
    static constexpr std::size_t longestWait = 1000;
    // How long one call waits for another connection's lock: the journal is
    // written on the window's thread.
    static constexpr int busyWaitMs = 50;
    std::size_t waiting() const { return waiting_.size(); }
    // Where a damaged journal was moved; empty when none was.
    const std::filesystem::path& setAside() const { return setAside_; }
    std::filesystem::path file() const override { return file_; }

    bool record(JournalEntry& entry) override;
    // Called after each attempt recorded: a window that shows the journal
    // reads it again.
    void whenRecorded(std::function<void()> recorded) { recorded_ = std::move(recorded); }
    bool confirmed(std::string_view account, std::string_view orderId) override;
    std::int64_t count(const HistoryFilter& filter) override;
    std::vector<JournalEntry> page(const HistoryFilter& filter, std::int64_t offset,
                                   int limit) override;
    void each(const HistoryFilter& filter,
              const std::function<bool(const JournalEntry&)>& visit) override;
    std::vector<std::string> accounts() override;

    // SQLite's own check of the whole file: true when it finds nothing wrong.
    bool intact();

private:
    std::function<void()> recorded_;
    std::filesystem::path file_;
    std::filesystem::path setAside_;
    sqlite3* database_ = nullptr;
    std::deque<JournalEntry> waiting_;  // recorded, not written yet
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* confirmed_ = nullptr;

    // The result code of the first step that failed; 0 when all went well.
    int open();
    // Brings a journal of an older version up to this one's columns.
    int upgrade();
    void close();
    // A damaged file goes aside and a new journal opens in its place.
    bool reopenAfter(int error);
    bool insert(JournalEntry& entry);
    // Writes what waits, oldest first; false when the database is still busy.
    bool writeWaiting();
    void select(const HistoryFilter& filter, const std::string& limits,
                const std::function<bool(const JournalEntry&)>& visit);
};

// The journal's file in a data directory.
std::filesystem::path journalFileIn(const std::filesystem::path& dataDirectory);

// The version of the SQLite library the journal runs on.
std::string sqliteVersionText();

}  // namespace tesmira
