#include "journal/workbook_text.h"

#include <algorithm>
#include <utility>

namespace tesmira {
namespace {

constexpr char32_t replacement = 0xFFFD;

// The character at `at` and its length in bytes; U+FFFD for one byte when the
// bytes there are no valid UTF-8 (overlong, a surrogate, past U+10FFFF, cut short).
std::pair<char32_t, std::size_t> decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size())
        return {replacement, 1};
    char32_t character = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {replacement, 1};
        character = character << 6 | (byte(i) & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < smallest[length] || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF))
        return {replacement, 1};
    return {character, length};
}

// East Asian Wide and Fullwidth, in the blocks a buyer's name or a rating
// text uses: Hangul Jamo, the CJK blocks with their punctuation, kana and
// Bopomofo, Hangul syllables, compatibility ideographs, vertical and small
// forms, fullwidth forms, and the ideographs beyond the first plane.
bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_xHHHH_" at `at`, which a spreadsheet would read as the character HHHH.
bool escapeAt(std::string_view text, std::size_t at) {
    if (text.substr(at, 2) != "_x" || at + 7 > text.size() || text[at + 6] != '_')
        return false;
    for (std::size_t i = at + 2; i < at + 6; ++i)
        if (!isHexDigit(text[i]))
            return false;
    return true;
}

}  // namespace

WorkbookText workbookText(std::string_view utf8) {
    WorkbookText cell;
    cell.text.reserve(utf8.size());
    int units = 0, line = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        auto [character, length] = decode(utf8, at);
        if (character == 0xFFFE || character == 0xFFFF)
            character = replacement;
        // The escape of the underscore makes the rest of "_xHHHH_" literal.
        const std::string_view prefix = escapeAt(utf8, at) ? "_x005F" : "";
        const int needed = static_cast<int>(prefix.size()) + (character > 0xFFFF ? 2 : 1);
        if (units + needed > longestWorkbookText)
            break;
        units += needed;
        cell.text += prefix;
        if (character == replacement)
            cell.text += "\xEF\xBF\xBD";
        else
            cell.text.append(utf8.substr(at, length));
        at += length;
        if (character == '\n') {
            line = 0;
            continue;
        }
        line += wide(character) ? 2 : 1;
        cell.width = std::max(cell.width, line);
    }
    return cell;
}

}  // namespace tesmira
