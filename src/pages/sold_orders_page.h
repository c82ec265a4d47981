#pragma once
// The sold-orders query: the form the program posts for a page, and the
// orders it reads from the answer's page data.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmira {

inline constexpr int soldOrdersPageSize = 15;

// The sold-orders query form for a page: 33 fields, the seller's id as it stands.
std::string soldOrdersQueryBody(int pageNumber, std::string_view sellerNumId);

struct SoldOrderRow {
    std::string buyerName;
    std::string orderId;
    std::string status;  // which side has rated, as the marketplace writes it
};

struct SoldOrdersPage {
    std::vector<SoldOrderRow> rows;
    int currentPage;  // as the page names itself; the row count + 1 when it does not
};

// Whether a text from a page is an order number: 1 to 32 digits. Order
// numbers go into addresses and form bodies as they are.
bool isOrderNumber(std::string_view text);

// Names from a page are shown and kept to this many bytes.
inline constexpr std::size_t longestName = 128;

// The rows and the page number of a query's answer; none when the answer
// has no data section. An answer without the "window.data" marker has none:
// earlier versions read on from its tenth byte, where no rows stand, and so
// took a page it could not read for a page of no orders.
std::optional<SoldOrdersPage> readSoldOrdersPage(std::string_view answer);

}  // namespace tesmira
