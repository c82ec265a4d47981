/*
 * Keeps every recorded entry in a vector, in the order recorded, and answers each query by
 * scanning it. `record` numbers entries from 1 by their position. `count`, `page` and `each` all
 * select through the same `matches`, so a page's offset lines up with the count. `page` and `each`
 * walk from the newest entry to the oldest.
 */
#include "support/memory_journal.h"

#include <algorithm>

namespace tesmira::test {
namespace {

// An empty account or search matches every entry. `failuresOnly` drops confirmed entries and
// `confirmedOnly` drops the rest, so with both set nothing matches. The search is a plain
// substring test on the order id or the buyer name.
bool matches(const JournalEntry& entry, const HistoryFilter& filter) {
    const bool confirmed = entry.outcome == RatingOutcome::confirmed;
    return entry.time >= filter.since &&
           (filter.account.empty() || entry.account == filter.account) &&
           !(filter.failuresOnly && confirmed) && !(filter.confirmedOnly && !confirmed) &&
           (filter.search.empty() || entry.orderId.find(filter.search) != std::string::npos ||
            entry.buyerName.find(filter.search) != std::string::npos);
}

}  // namespace

bool MemoryJournal::record(JournalEntry& entry) {
    // The id is written back into the caller's entry before it is copied in: the first entry gets
    // 1, the third gets 3.
    entry.id = static_cast<std::int64_t>(entries.size()) + 1;
    entries.push_back(entry);
    return true;
}

bool MemoryJournal::confirmed(std::string_view account, std::string_view orderId) {
    return std::any_of(entries.begin(), entries.end(), [&](const JournalEntry& entry) {
        return entry.account == account && entry.orderId == orderId &&
               entry.outcome == RatingOutcome::confirmed;
    });
}

// Sorts, then drops the neighbouring duplicates: entries of "b", "a", "b" give {"a", "b"}. An
// empty journal gives none.
std::vector<std::string> MemoryJournal::accounts() {
    std::vector<std::string> found;
    for (const JournalEntry& entry : entries)
        found.push_back(entry.account);
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::int64_t MemoryJournal::count(const HistoryFilter& filter) {
    return std::count_if(entries.begin(), entries.end(),
                         [&](const JournalEntry& entry) { return matches(entry, filter); });
}

std::vector<JournalEntry> MemoryJournal::page(const HistoryFilter& filter, std::int64_t offset,
                                              int limit) {
    std::vector<JournalEntry> found;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        // The `||` stops early, so `offset` only counts down on matching entries. With matches A,
        // B, C, D (newest first), offset 2 and limit 1, A and B are skipped, C is taken, and D
        // ends the loop.
        if (!matches(*entry, filter) || offset-- > 0)
            continue;
        if (static_cast<int>(found.size()) == limit)
            break;
        found.push_back(*entry);
    }
    return found;
}

void MemoryJournal::each(const HistoryFilter& filter,
                         const std::function<bool(const JournalEntry&)>& visit) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        // Stops the walk at the first entry for which `visit` returns false.
        if (matches(*entry, filter) && !visit(*entry))
            return;
    }
}

}  // namespace tesmira::test
