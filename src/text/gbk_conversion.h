#pragma once
// Conversions between the program's GBK texts and UTF-8 or UTF-16, for the
// few places that leave the GBK world: file names on a UTF-8 file system,
// settings files that an editor saved as "Unicode", and tests.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmira {

// Empty optional when the input is not valid in its encoding or holds a
// character that the other encoding lacks.
std::optional<std::string> utf8FromGbk(std::string_view gbkText);
std::optional<std::string> gbkFromUtf8(std::string_view utf8Text);

// True when the bytes are valid UTF-8.
bool isValidUtf8(std::string_view text);

// UTF-8 of a GBK text for the seller's eyes, whatever it holds: a character
// that does not convert becomes U+FFFD, the rest stays whole.
std::string utf8FromGbkReplacing(std::string_view gbkText);

// At most `maxBytes` of a GBK text, whole characters only: a byte from 0x81
// up leads a character of two.
std::string cutGbk(std::string_view gbkText, std::size_t maxBytes);

// UTF-16 without a byte-order mark, little- or big-endian.
enum class Utf16Order { littleEndian, bigEndian };
std::optional<std::string> gbkFromUtf16(std::string_view utf16Bytes, Utf16Order order);
std::optional<std::string> utf16FromGbk(std::string_view gbkText, Utf16Order order);

// The Unicode encodings a text may come in, without a byte-order mark.
enum class UnicodeForm { utf8, utf16LittleEndian, utf16BigEndian };
std::optional<std::string> unicodeFromGbk(std::string_view gbkText, UnicodeForm form);

// A Unicode text in GBK, read character by character so that it can be read
// whole and still edited in its own encoding: each character GBK lacks, and
// each sequence that is not valid in the text's encoding, stands in the GBK
// text as `standIn`, a byte that should be no GBK character (0xFF is none).
struct GbkReading {
    std::string text;
    // For each byte of `text`, and for its end, where its character starts
    // in the Unicode text; so the last entry is the Unicode text's size.
    std::vector<std::size_t> sources;
};
// None when the system has no converter between the two.
std::optional<GbkReading> readAsGbk(std::string_view unicodeText, UnicodeForm form, char standIn);

// True when the byte at `position` starts a double-byte GBK character, so that
// byte-wise searches do not cut a character in two.
inline bool startsDoubleByteCharacter(std::string_view text, std::size_t position) {
    const auto byte = static_cast<unsigned char>(text[position]);
    return byte >= 0x81 && byte <= 0xFE && position + 1 < text.size();
}

}  // namespace tesmira
