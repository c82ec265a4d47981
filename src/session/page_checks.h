#pragma once
// What the program relies on in each page it reads is checked as it reads.
// An answer that came whole (status 200, the session not lapsed) without it,
// twice in a row for different orders or pages, names the page: the state
// line says which, one balloon tells the seller, and the log says so. So do
// three in a row for one order, which the lookup would otherwise stop at for
// ever, and one answer of a page a reading depends on whole (the home page,
// the sold orders), which stops that reading. Each such answer is kept,
// masked, for whoever adapts the patterns.

#include <string_view>

#include "core/shop.h"

namespace tesmira {

// The last exchange ended in an answer whose content counts: status 200, not
// the login or verification page, the session not lapsed.
bool answeredWhole(const Shop& shop);

// A page of `page`'s kind was read: its misses are forgotten, and a page
// named as unreadable reads again.
void pageRead(Shop& shop, PageKind page);

// A page of `page`'s kind came without what the program reads in it.
// `which`: the order or page it was for (empty where there is no telling
// them apart, and each miss counts); `answer`: the page as it came.
void pageNotRead(Shop& shop, PageKind page, std::string_view which, std::string_view answer);

}  // namespace tesmira
