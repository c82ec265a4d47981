#pragma once
// A text of the journal as a workbook's cell can hold it. The journal's texts
// are UTF-8 from the program, but a damaged file may hold any bytes, and one
// byte that is not UTF-8 would make the whole workbook unreadable; a
// spreadsheet also reads "_xHHHH_" in a cell as a character's escape, and
// holds at most 32,767 characters (UTF-16 units) in one.

#include <string>
#include <string_view>

namespace tesmira {

inline constexpr int longestWorkbookText = 32767;

struct WorkbookText {
    std::string text;
    // Its widest line in character cells, a Chinese character (or any other
    // East Asian wide one) counting two: what its column must show.
    int width = 0;
};

// `utf8` with each byte that is no part of a valid UTF-8 character, and each
// character XML forbids (U+FFFE, U+FFFF), as U+FFFD; a literal "_xHHHH_" kept
// literal; cut to the longest text a cell holds.
WorkbookText workbookText(std::string_view utf8);

}  // namespace tesmira
