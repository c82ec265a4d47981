#pragma once
// A copy of a marketplace page that can be handed to whoever adapts the
// program's patterns, and holds nothing of the seller's session or buyers.

#include <string>
#include <string_view>
#include <vector>

namespace tesmira {

// `page` with every occurrence of each of `secrets` (the session's cookie
// values, the seller's and the buyers' names and ids), as given and
// percent-decoded; every value of a field or an address parameter whose key
// names a nick, a name, a user or a token; and every value attribute of the
// page's form fields replaced by asterisks. The page's structure, its field
// names and its texts stay.
std::string maskedPage(std::string_view page, const std::vector<std::string>& secrets);

}  // namespace tesmira
