/*
 * Keeps the rating journal in one SQLite file behind the RatingJournal interface. Opening applies
 * the schema and the numbered upgrades, then prepares the insert and the confirmed lookup; if that
 * fails with damage, reopenAfter renames the file and its companions aside and opens a fresh one.
 * record writes through the prepared insert and parks entries in waiting_ while another connection
 * holds the lock, writing that queue oldest first before each new entry; confirmed and accounts
 * read the queue too. The reads share one WHERE clause built from a filter (whereOf, bindWhere),
 * and all return rows newest id first.
 */
#include "journal/sqlite_journal.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <system_error>

namespace tesmira {
namespace {

// Run as one script by sqlite3_exec on every open. IF NOT EXISTS makes it do nothing on an
// existing journal. It creates the table without the cause column, which upgrade adds.
constexpr const char* schema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS ratings ("
    " id INTEGER PRIMARY KEY,"
    " time INTEGER NOT NULL,"
    " account TEXT NOT NULL,"
    " order_id TEXT NOT NULL,"
    " buyer TEXT NOT NULL,"
    " good INTEGER NOT NULL,"
    " source TEXT NOT NULL,"
    " outcome TEXT NOT NULL,"
    " text TEXT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS ratings_by_order ON ratings(account, order_id, outcome);"
    "CREATE INDEX IF NOT EXISTS ratings_by_time ON ratings(time);";

// What each version of the journal adds to the one before, by PRAGMA
// user_version: a journal written by an older program is brought up to date
// when it is opened, its rows kept.
constexpr const char* upgrades[] = {
    "ALTER TABLE ratings ADD COLUMN cause TEXT NOT NULL DEFAULT ''",  // version 1
};

// select reads these by position, 0 to 9, so a column inserted here shifts every sqlite3_column
// index after it.
constexpr const char* columns =
    "id, time, account, order_id, buyer, good, source, outcome, text, cause";

// The stored words, so that a journal stays readable whatever the enums become.
const char* sourceWord(RatingSource source) {
    // sourceWord and sourceOf must stay inverse: a word changed here but not there reads back as
    // automatic.
    switch (source) {
        case RatingSource::automatic:
            return "automatic";
        case RatingSource::doubleClick:
            return "doubleClick";
        case RatingSource::orderMenu:
            return "orderMenu";
    }
    return "automatic";
}

// whereOf compares against the literal 'confirmed', and outcomeOf reads any unknown word as
// noAnswer, so a word changed here silently changes filters and reads.
const char* outcomeWord(RatingOutcome outcome) {
    switch (outcome) {
        case RatingOutcome::confirmed:
            return "confirmed";
        case RatingOutcome::unconfirmed:
            return "unconfirmed";
        case RatingOutcome::refused:
            return "refused";
        case RatingOutcome::noForm:
            return "noForm";
        case RatingOutcome::noAnswer:
            return "noAnswer";
    }
    return "noAnswer";
}

// Any unknown or empty word, such as one from a damaged row, falls back to automatic instead of
// failing the read.
RatingSource sourceOf(std::string_view word) {
    if (word == "doubleClick")
        return RatingSource::doubleClick;
    if (word == "orderMenu")
        return RatingSource::orderMenu;
    return RatingSource::automatic;
}

RatingOutcome outcomeOf(std::string_view word) {
    if (word == "confirmed")
        return RatingOutcome::confirmed;
    if (word == "unconfirmed")
        return RatingOutcome::unconfirmed;
    if (word == "refused")
        return RatingOutcome::refused;
    if (word == "noForm")
        return RatingOutcome::noForm;
    return RatingOutcome::noAnswer;
}

// Extended result codes, switched on in open, carry a subtype above the low byte. Masking recovers
// the primary code: SQLITE_CORRUPT_INDEX, 779 = 11 | 3 << 8, gives 11, which is SQLITE_CORRUPT.
bool isDamage(int error) {
    const int primary = error & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes at bind time, so the view need only live until this
// call returns. The explicit length binds the text whole, including any embedded NUL bytes.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// A NULL column gives an empty string. The length is read after sqlite3_column_text, so it counts
// the bytes of that very text.
std::string columnText(sqlite3_stmt* statement, int index) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return text != nullptr
               ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, index)))
               : std::string();
}

// A LIKE pattern that finds `text` anywhere, its own "%" and "_" taken as they are.
std::string containing(std::string_view text) {
    // For example "50%_off" becomes "%50\%\_off%". Backslash is the ESCAPE character named in
    // whereOf, so a literal backslash is doubled too.
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

// The WHERE clause of a filter, and its parameters in order.
struct Where {
    // Always begins " WHERE time >= ?1", so ?1 is bound for every filter.
    std::string clause;
    // Bound from parameter 2 upward, in this order.
    std::vector<std::string> texts;
    std::int64_t since = 0;
};

// Each optional condition takes the next parameter number, so the numbers match the positions in
// texts. With an account and a search, the account is ?2 and the pattern ?3; with only a search,
// the pattern is ?2. The search's single parameter appears twice, so order_id and buyer share one
// binding.
Where whereOf(const HistoryFilter& filter) {
    Where where;
    where.clause = " WHERE time >= ?1";
    where.since = filter.since;
    int next = 2;
    if (!filter.account.empty()) {
        where.clause += " AND account = ?" + std::to_string(next++);
        where.texts.push_back(filter.account);
    }
    // These two conditions add fixed literals and no parameter, so next does not advance.
    if (filter.failuresOnly)
        where.clause += " AND outcome <> 'confirmed'";
    if (filter.confirmedOnly)
        where.clause += " AND outcome = 'confirmed'";
    if (!filter.search.empty()) {
        const std::string n = std::to_string(next++);
        where.clause +=
            " AND (order_id LIKE ?" + n + " ESCAPE '\\' OR buyer LIKE ?" + n + " ESCAPE '\\')";
        where.texts.push_back(containing(filter.search));
    }
    return where;
}

// Parameter 1 is always since, and texts[i] goes to i + 2, matching the numbers whereOf handed
// out.
void bindWhere(sqlite3_stmt* statement, const Where& where) {
    sqlite3_bind_int64(statement, 1, where.since);
    for (std::size_t i = 0; i < where.texts.size(); ++i)
        bindText(statement, static_cast<int>(i) + 2, where.texts[i]);
}

// Seconds since the epoch as decimal text, giving each set-aside name a suffix that differs from
// one second to the next.
std::string stamp() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    return std::to_string(seconds);
}

}  // namespace

std::filesystem::path journalFileIn(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "journal.sqlite";
}

// A damaged file is set aside and a new journal opened. Any other failure, such as a busy or
// read-only file, leaves database_ null, and record tries open again on its next call.
SqliteJournal::SqliteJournal(std::filesystem::path file) : file_(std::move(file)) {
    const int error = open();
    if (error != 0)
        reopenAfter(error);
}

SqliteJournal::~SqliteJournal() {
    // A last try for what waits: the other connection may be done by now.
    if (database_ != nullptr) {
        // There is no later call to retry, so the destructor waits longer than busyWaitMs. Entries
        // still waiting after this go with the object.
        sqlite3_busy_timeout(database_, 1000);
        writeWaiting();
    }
    close();
}

// Each step runs only after every earlier one returned SQLITE_OK. On the first failure, close
// releases whatever was made and that code is returned, so a failed open always leaves database_
// null.
int SqliteJournal::open() {
    std::error_code ignored;
    // Errors are ignored here: a folder that cannot be made shows up as a failure of
    // sqlite3_open_v2.
    std::filesystem::create_directories(file_.parent_path(), ignored);
    int result = sqlite3_open_v2(file_.c_str(), &database_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result == SQLITE_OK) {
        // isDamage and record's busy test both mask extended codes, so they depend on this call.
        sqlite3_extended_result_codes(database_, 1);
        sqlite3_busy_timeout(database_, busyWaitMs);
        // Example: on a new file the schema creates the table at user_version 0, then upgrade runs
        // upgrades[0] to add cause and sets the version to 1.
        result = sqlite3_exec(database_, schema, nullptr, nullptr, nullptr);
    }
    if (result == SQLITE_OK)
        result = upgrade();
    if (result == SQLITE_OK) {
        // Prepared once and reused by insert. It names cause, so it can only prepare after upgrade
        // has added that column.
        result = sqlite3_prepare_v2(
            database_,
            "INSERT INTO ratings (time, account, order_id, buyer, good, source, outcome, text, "
            "cause) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &insert_, nullptr);
    }
    if (result == SQLITE_OK) {
        result = sqlite3_prepare_v2(database_,
                                    "SELECT 1 FROM ratings WHERE account = ? AND order_id = ? "
                                    "AND outcome = 'confirmed' LIMIT 1",
                                    -1, &confirmed_, nullptr);
    }
    if (result != SQLITE_OK) {
        close();
        return result;
    }
    return 0;
}

int SqliteJournal::upgrade() {
    const auto version = [this] {
        sqlite3_stmt* statement = nullptr;
        int found = -1;
        if (sqlite3_prepare_v2(database_, "PRAGMA user_version", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            found = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return found;
    };
    constexpr int latest = static_cast<int>(std::size(upgrades));
    // A current journal opens without taking the write lock.
    if (version() == latest)
        return SQLITE_OK;
    // Another copy (the command line's export) may open the journal at the
    // same moment: the version is read again under the write lock.
    int result = sqlite3_exec(database_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // If BEGIN IMMEDIATE fails, for example when busy beyond busyWaitMs, the open fails with no
    // transaction left open.
    if (result != SQLITE_OK)
        return result;
    // Reading the version again inside the transaction lets a second opener that waited for the
    // lock see the raised version and apply nothing twice.
    for (int at = version(); at >= 0 && at < latest && result == SQLITE_OK; ++at) {
        result = sqlite3_exec(database_, upgrades[at], nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
            result =
                sqlite3_exec(database_, ("PRAGMA user_version = " + std::to_string(at + 1)).c_str(),
                             nullptr, nullptr, nullptr);
    }
    if (result == SQLITE_OK)
        return sqlite3_exec(database_, "COMMIT", nullptr, nullptr, nullptr);
    // A failed step undoes both the ALTER and the version change, so a journal never has the new
    // column under the old version number.
    sqlite3_exec(database_, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
}

// Statements are finalized before the connection is closed. Because every pointer is nulled, close
// may run again after a partial open or an earlier close.
void SqliteJournal::close() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(confirmed_);
    sqlite3_close(database_);
    insert_ = confirmed_ = nullptr;
    database_ = nullptr;
}

// Only corruption or not-a-database leads to renaming; any other code returns false and leaves the
// connection as it is. The file is closed first so it is not held open while it is moved.
bool SqliteJournal::reopenAfter(int error) {
    if (!isDamage(error))
        return false;
    close();
    // The damaged file is the seller's record all the same: kept, with a name
    // of its own, for whoever wants to look at it.
    setAside_ = file_;
    setAside_ += ".damaged-" + stamp();
    std::error_code ignored;
    std::filesystem::rename(file_, setAside_, ignored);
    // The WAL and shared-memory files move with it under the matching name, for example
    // journal.sqlite-wal becomes journal.sqlite.damaged-<stamp>-wal.
    for (const char* companion : {"-wal", "-shm"}) {
        auto from = file_, to = setAside_;
        from += companion;
        to += companion;
        std::filesystem::rename(from, to, ignored);
    }
    // True only when the fresh file opened through every step.
    return open() == 0;
}

bool SqliteJournal::insert(JournalEntry& entry) {
    // Resetting before binding clears whatever a previous failed step left. The reset after the
    // step leaves the statement idle again.
    sqlite3_reset(insert_);
    sqlite3_bind_int64(insert_, 1, entry.time);
    bindText(insert_, 2, entry.account);
    bindText(insert_, 3, entry.orderId);
    bindText(insert_, 4, entry.buyerName);
    sqlite3_bind_int(insert_, 5, entry.good ? 1 : 0);
    bindText(insert_, 6, sourceWord(entry.source));
    bindText(insert_, 7, outcomeWord(entry.outcome));
    bindText(insert_, 8, entry.text);
    bindText(insert_, 9, entry.cause);
    const int result = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    if (result != SQLITE_DONE)
        return false;
    // entry.id is set only on success; a failure leaves it as the caller passed it.
    entry.id = sqlite3_last_insert_rowid(database_);
    return true;
}

// Stops at the first failure and keeps that entry at the front, so order is kept and nothing is
// written twice.
bool SqliteJournal::writeWaiting() {
    while (!waiting_.empty()) {
        if (!insert(waiting_.front()))
            return false;
        waiting_.pop_front();
    }
    return true;
}

bool SqliteJournal::record(JournalEntry& entry) {
    // A journal another connection held busy at start-up is tried again.
    if (database_ == nullptr && open() != 0)
        close();
    if (database_ == nullptr)
        return false;
    // Reads the connection's last error, so it is meaningful only right after the failed insert.
    const auto busy = [this] {
        const int primary = sqlite3_extended_errcode(database_) & 0xFF;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    };
    // Waiting entries go first so the file keeps the order in which attempts were made. If one of
    // them fails, the new entry is not tried.
    bool recorded = writeWaiting() && insert(entry);
    // A busy failure is reported as recorded, and recorded_ is not called because nothing new is
    // readable yet.
    if (!recorded && busy()) {
        // Kept, in order, for the next call that finds the database free.
        if (waiting_.size() == longestWait)
            waiting_.pop_front();
        waiting_.push_back(entry);
        return true;
    }
    // Damage found while the program runs: the file goes aside, and the
    // attempt starts the new journal.
    if (!recorded)
        recorded =
            reopenAfter(sqlite3_extended_errcode(database_)) && writeWaiting() && insert(entry);
    // Called only when this entry reached the file.
    if (recorded && recorded_)
        recorded_();
    return recorded;
}

bool SqliteJournal::confirmed(std::string_view account, std::string_view orderId) {
    // The queue is searched first, so an order confirmed while the database was busy already
    // counts as confirmed.
    for (const JournalEntry& entry : waiting_)
        if (entry.outcome == RatingOutcome::confirmed && entry.account == account &&
            entry.orderId == orderId)
            return true;
    // Without a connection, only the queue can answer.
    if (database_ == nullptr)
        return false;
    sqlite3_reset(confirmed_);
    bindText(confirmed_, 1, account);
    bindText(confirmed_, 2, orderId);
    const bool found = sqlite3_step(confirmed_) == SQLITE_ROW;
    sqlite3_reset(confirmed_);
    return found;
}

// Uses the same clause as page and each, so the pages of a filter add up to this count. Any
// failure gives 0.
std::int64_t SqliteJournal::count(const HistoryFilter& filter) {
    if (database_ == nullptr)
        return 0;
    const Where where = whereOf(filter);
    sqlite3_stmt* statement = nullptr;
    std::int64_t count = 0;
    if (sqlite3_prepare_v2(database_, ("SELECT count(*) FROM ratings" + where.clause).c_str(), -1,
                           &statement, nullptr) == SQLITE_OK) {
        bindWhere(statement, where);
        if (sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return count;
}

// offset counts from the newest row, because select orders by id descending: offset 50 with limit
// 50 gives the 51st to 100th newest.
std::vector<JournalEntry> SqliteJournal::page(const HistoryFilter& filter, std::int64_t offset,
                                              int limit) {
    std::vector<JournalEntry> entries;
    select(filter, " LIMIT " + std::to_string(limit) + " OFFSET " + std::to_string(offset),
           [&](const JournalEntry& entry) {
               entries.push_back(entry);
               return true;
           });
    return entries;
}

void SqliteJournal::each(const HistoryFilter& filter,
                         const std::function<bool(const JournalEntry&)>& visit) {
    // With no limits, visit sees every matching row until it returns false.
    select(filter, "", visit);
}

// Rows are ordered by id, the order they were inserted, not by time, so a clock set back does not
// reorder the list. One entry is reused and every field is overwritten for each row; visit must
// copy what it keeps, as page does.
void SqliteJournal::select(const HistoryFilter& filter, const std::string& limits,
                           const std::function<bool(const JournalEntry&)>& visit) {
    if (database_ == nullptr)
        return;
    const Where where = whereOf(filter);
    const std::string sql = std::string("SELECT ") + columns + " FROM ratings" + where.clause +
                            " ORDER BY id DESC" + limits;
    sqlite3_stmt* statement = nullptr;
    // A failed prepare yields no rows and no error; sqlite3_finalize then receives null.
    if (sqlite3_prepare_v2(database_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        bindWhere(statement, where);
        JournalEntry entry;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            entry.id = sqlite3_column_int64(statement, 0);
            entry.time = sqlite3_column_int64(statement, 1);
            entry.account = columnText(statement, 2);
            entry.orderId = columnText(statement, 3);
            entry.buyerName = columnText(statement, 4);
            entry.good = sqlite3_column_int(statement, 5) != 0;
            entry.source = sourceOf(columnText(statement, 6));
            entry.outcome = outcomeOf(columnText(statement, 7));
            entry.text = columnText(statement, 8);
            entry.cause = columnText(statement, 9);
            if (!visit(entry))
                break;
        }
    }
    sqlite3_finalize(statement);
}

std::vector<std::string> SqliteJournal::accounts() {
    std::vector<std::string> found;
    // Queued entries count too, so a shop seen only in attempts not yet written still appears.
    for (const JournalEntry& entry : waiting_)
        found.push_back(entry.account);
    if (database_ != nullptr) {
        // One seek in the index per account, from the last one found: a
        // journal of a million attempts has a handful of accounts.
        sqlite3_stmt* next = nullptr;
        // Each step asks for the smallest account above the last one found, which the
        // ratings_by_order index, led by account, answers with one seek. min() returns NULL when
        // none is left. With accounts a and b: '' gives a, a gives b, b gives NULL, so two
        // accounts take three queries.
        if (sqlite3_prepare_v2(database_, "SELECT min(account) FROM ratings WHERE account > ?", -1,
                               &next, nullptr) == SQLITE_OK) {
            std::string after;
            for (;;) {
                sqlite3_reset(next);
                bindText(next, 1, after);
                if (sqlite3_step(next) != SQLITE_ROW || sqlite3_column_type(next, 0) == SQLITE_NULL)
                    break;
                after = columnText(next, 0);
                found.push_back(after);
            }
        }
        sqlite3_finalize(next);
    }
    // Sorting, then unique, merges the queue's accounts with the file's into one ordered list
    // without duplicates.
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

bool SqliteJournal::intact() {
    if (database_ == nullptr)
        return false;
    sqlite3_stmt* statement = nullptr;
    bool ok = false;
    // Reads only the first row: it is "ok" when SQLite finds nothing wrong and describes a problem
    // otherwise.
    if (sqlite3_prepare_v2(database_, "PRAGMA integrity_check", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        ok = columnText(statement, 0) == "ok";
    sqlite3_finalize(statement);
    return ok;
}

}  // namespace tesmira

namespace tesmira {

// The version of the SQLite library actually loaded at run time.
std::string sqliteVersionText() {
    return sqlite3_libversion();
}

}  // namespace tesmira
