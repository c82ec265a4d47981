#pragma once
// The settings' INI files, read and written so that the Windows private-
// profile functions read them alike: sections in brackets, key=value lines,
// section and key names matched character by character (GBK) without regard
// to ASCII letter case, one-line values, a value in one pair of quotes read
// without them. Zero bytes (padding that a power cut left) end no text: as
// the Windows functions do, the reader reads on past them, and a value ends
// at one. A run of them ends its line, and a write leaves them out, every
// section and key after them kept.
//
// A file saved as UTF-16 or UTF-8 with a byte-order mark is read through GBK,
// a character GBK lacks (or a sequence not valid in the encoding) reading as
// "?", and is written back in its own encoding: a write converts the section,
// key and value to it and changes only the bytes of the line it edits, so
// the characters GBK lacks elsewhere stay as they were.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tesmira {

// A section name holding a whole "[" or "]" character, a line break or a zero
// byte could break the file's layout; such a section is never written. (A
// read finds a header such as [abc]x], whose name ends at its last "]", as
// the Windows functions do.) A GBK character whose second byte is "[" or "]"
// is fine.
bool isValidSectionName(std::string_view section);

// The value of a key; empty when the file, the section or the key is missing.
// As with the Windows functions' 10240-byte buffer, a longer value comes back
// cut to 10239 bytes, or 10238 when a double-byte character straddles the cut.
std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key);

// The section names in file order; empty when the file is missing.
std::vector<std::string> profileSectionNames(const std::filesystem::path& file);

// Writes one value, keeping every other section and key of the file. Line
// breaks in the value are folded into single spaces, so that the text reads
// back whole and cannot start a section of its own; the value ends at a zero
// byte. The read, the change and the write happen under the settings
// directory's lock. False when nothing was written: an invalid section or
// key, a file that exists but cannot be read, a Unicode file the write could
// not keep whole (a stray byte at the end of UTF-16) or whose encoding cannot
// hold the section, key or value (not valid GBK), or a failed write.
bool writeProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

}  // namespace tesmira
