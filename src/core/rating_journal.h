#pragma once
// The journal of rating attempts as the program sees it: a small interface,
// kept in SQLite by the desktop program and in memory by the tests.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/journal_entry.h"

namespace tesmira {

class RatingJournal {
public:
    virtual ~RatingJournal() = default;
    // Records one attempt, durably before it returns; gives the entry its id.
    // False when the journal cannot be written.
    virtual bool record(JournalEntry& entry) = 0;
    // True when the journal holds a confirmed rating of the order for the account.
    virtual bool confirmed(std::string_view account, std::string_view orderId) = 0;
    virtual std::int64_t count(const HistoryFilter& filter) = 0;
    // At most `limit` entries from the `offset`-th on, newest first.
    virtual std::vector<JournalEntry> page(const HistoryFilter& filter, std::int64_t offset,
                                           int limit) = 0;
    // Every entry the filter selects, newest first, until `visit` says stop.
    virtual void each(const HistoryFilter& filter,
                      const std::function<bool(const JournalEntry&)>& visit) = 0;
    // The accounts with an attempt in the journal, in byte order: the shops the
    // history can be filtered by.
    virtual std::vector<std::string> accounts() = 0;
    // The file the journal lives in; empty for one held in memory.
    virtual std::filesystem::path file() const { return {}; }
};

}  // namespace tesmira
