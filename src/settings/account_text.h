#pragma once
// The account's plain text files (its good and bad texts, its buyers rated by
// hand only) read in the encoding they were written in, and saved in it. The
// Windows version writes GBK; a seller's editor may write UTF-8 (what every
// Linux editor writes), with or without a byte-order mark, or Notepad's
// "Unicode" (UTF-16). A byte-order mark decides; without one, text that is
// valid UTF-8 and holds more than ASCII is UTF-8, anything else GBK, with one
// exception: GBK that is valid UTF-8 too, but only in two-byte sequences (no
// Chinese in UTF-8 is), stays GBK.
//
// A text that cannot be posted as the seller meant it (a zero byte, a control
// character, a byte its encoding does not know or a character GBK lacks) is
// told by `textFault`, so that it is left out, never posted changed.

#include <optional>
#include <string>
#include <string_view>

namespace tesmira {

enum class TextEncoding { gbk, utf8, utf8WithMark, utf16LittleEndian, utf16BigEndian };

struct AccountText {
    // GBK; what could not be read as a character stands as the byte 0xFF,
    // which no GBK text holds, and a zero byte as itself.
    std::string text;
    TextEncoding encoding = TextEncoding::gbk;
};

AccountText readAccountText(std::string_view bytes);

// Why a text read so cannot be posted as it was written, in the seller's
// words (GBK); empty when it can. Tabs and line breaks are text.
std::string_view textFault(std::string_view text);

// The file's bytes for a GBK text in `encoding`, its byte-order mark first
// where it has one; none when the text is not valid GBK.
std::optional<std::string> accountTextBytes(std::string_view text, TextEncoding encoding);

// The encoding of the text a file holds now; GBK for a file that is missing
// or empty, as the Windows version writes a new one.
TextEncoding encodingOfFile(std::string_view bytes);

}  // namespace tesmira
