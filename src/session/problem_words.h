#pragma once
// What went wrong with the marketplace, in the seller's words (GBK): why it
// could not be reached, which of its pages could not be read.

#include <string>
#include <string_view>

#include "core/activity.h"

namespace tesmira {

std::string_view connectionFailureWords(ConnectionFailure failure);
std::string_view pageName(PageKind page);

// The line that names a page the program cannot read.
std::string unreadableLine(PageKind page);

}  // namespace tesmira
