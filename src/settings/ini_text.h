#pragma once
// The text of a private-profile (INI) file in GBK, read and edited the way
// the Windows functions treat double-byte names: a lead byte and its trail
// byte are one character, so a trail byte that happens to be "[", "]" or an
// ASCII letter is part of its character, never a bracket or a letter to fold.
//
// Our own reader rather than SimpleIni's: its parser reads bytes, so a name
// such as 嶽 (8E 5B) breaks its sections, and it cannot keep the lines it
// does not understand.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmira {

// A name this writer puts in a file: not empty, and with no whole "[" or "]"
// character, line break or zero byte in it. (The reader takes more: a
// header's name runs to the last "]" on its line, so [abc]x] names abc]x.)
bool isValidIniName(std::string_view name);

// True when two section or key names are the same name: character by
// character, single-byte ASCII letters without regard to case.
bool sameIniName(std::string_view a, std::string_view b);

// The value of `key` in the first section named `section`, spaces around it
// trimmed and then one pair of matching quotes ("..." or '...') around it
// removed; none when the section or the key is missing. A line with no "="
// is a key with an empty value, so it hides a later line of the same key.
std::optional<std::string> iniValue(std::string_view text, std::string_view section,
                                    std::string_view key);

// The section names in file order, each name once (the first spelling).
std::vector<std::string> iniSectionNames(std::string_view text);

// The text with `key` set to `value` (one line, no zero byte) in the first
// section named `section`: the key's line is rewritten in place (a key alone
// on its line becomes key=value), or the key is added after the section's
// last entry, or the section is added at the end. Every other byte of the
// text stays as it was, comments and lines this reader does not understand
// included. New lines end as the text's first line does, CR LF in a text
// without one.
std::string withIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value);

// One change to a text: the bytes from `from` up to `to` give way to
// `replacement`.
struct IniEdit {
    std::size_t from = 0, to = 0;
    std::string replacement;
};

// The change withIniValue makes, for a text that is edited in another
// encoding: `from` and `to` fall between characters, and `replacement` is
// made of the section, key and value given, "[", "]", "=" and line breaks
// only, never of the text's own bytes.
IniEdit iniValueEdit(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);

}  // namespace tesmira
