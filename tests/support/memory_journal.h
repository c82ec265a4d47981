#pragma once
// The journal of ratings in memory, for the tests of the logic: it keeps what
// it is given and answers as the SQLite journal does.

#include <vector>

#include "core/rating_journal.h"

namespace tesmira::test {

class MemoryJournal final : public RatingJournal {
public:
    bool record(JournalEntry& entry) override;
    bool confirmed(std::string_view account, std::string_view orderId) override;
    std::int64_t count(const HistoryFilter& filter) override;
    std::vector<JournalEntry> page(const HistoryFilter& filter, std::int64_t offset,
                                   int limit) override;
    void each(const HistoryFilter& filter,
              const std::function<bool(const JournalEntry&)>& visit) override;
    std::vector<std::string> accounts() override;

    std::vector<JournalEntry> entries;  // in the order recorded
};

}  // namespace tesmira::test
