#pragma once
// The settings' INI files, read and written so that the Windows private-
// profile functions read them alike: sections in brackets, key=value lines,
// section and key names matched character by character (GBK) without regard
// to ASCII letter case, one-line values. A file saved as UTF-16 with a
// byte-order mark is read, and written back, in UTF-16.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tesmira {

// A section name holding a whole "[" or "]" character, a line break or a zero
// byte would break the file's layout; such a section is never written and
// reads as missing. A GBK character whose second byte is "[" or "]" is fine.
bool isValidSectionName(std::string_view section);

// The value of a key; empty when the file, the section or the key is missing.
// As with the Windows functions' 10240-byte buffer, a longer value comes back
// cut to 10239 bytes.
std::string readProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key);

// The section names in file order; empty when the file is missing.
std::vector<std::string> profileSectionNames(const std::filesystem::path& file);

// Writes one value, keeping every other section and key of the file. Line
// breaks in the value are folded into single spaces, so that the text reads
// back whole and cannot start a section of its own; the value ends at a zero
// byte. The read, the change and the write happen under the settings
// directory's lock. False when nothing was written: an invalid section, a
// file that exists but cannot be read or taken whole (a zero byte, UTF-16
// that GBK cannot hold), or a failed write.
bool writeProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value);

}  // namespace tesmira
