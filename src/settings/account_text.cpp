#include "settings/account_text.h"

#include <algorithm>

#include "text/gbk_conversion.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

constexpr char unreadable = '\xFF';

struct Mark {
    std::string_view bytes;
    TextEncoding encoding;
    UnicodeForm form;
};
constexpr Mark marks[] = {
    {"\xEF\xBB\xBF", TextEncoding::utf8WithMark, UnicodeForm::utf8},
    {"\xFF\xFE", TextEncoding::utf16LittleEndian, UnicodeForm::utf16LittleEndian},
    {"\xFE\xFF", TextEncoding::utf16BigEndian, UnicodeForm::utf16BigEndian},
};

// GBK as it stands, each byte that starts no GBK character as the stand-in:
// a lead byte 81-FE takes a trail byte 40-FE other than 7F, and the pair
// must be a character the code page has.
std::string gbkWithStandIns(std::string_view bytes) {
    if (utf8FromGbk(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            text += bytes[at++];
            continue;
        }
        const bool pair = lead >= 0x81 && lead <= 0xFE && at + 1 < bytes.size() &&
                          static_cast<unsigned char>(bytes[at + 1]) >= 0x40 &&
                          static_cast<unsigned char>(bytes[at + 1]) != 0x7F &&
                          static_cast<unsigned char>(bytes[at + 1]) != 0xFF &&
                          utf8FromGbk(bytes.substr(at, 2));
        if (pair) {
            text.append(bytes, at, 2);
            at += 2;
        } else {
            text += unreadable;
            ++at;
        }
    }
    return text;
}

std::string unicodeAsGbk(std::string_view bytes, UnicodeForm form) {
    auto reading = readAsGbk(bytes, form, unreadable);
    return reading ? std::move(reading->text) : std::string(bytes.size(), unreadable);
}

bool beyondAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Valid UTF-8 beyond ASCII, and UTF-8 rather than GBK that happens to be
// valid UTF-8 too: short GBK texts often are ("谢谢", D0 BB D0 BB, reads as
// two Cyrillic letters), but only as two-byte sequences, while Chinese in
// UTF-8 takes three bytes a character.
bool isUtf8Text(std::string_view bytes) {
    if (!beyondAscii(bytes) || !isValidUtf8(bytes))
        return false;
    const bool validGbk = gbkWithStandIns(bytes).find(unreadable) == std::string::npos;
    const bool threeByteCharacters = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
    return !validGbk || threeByteCharacters;
}

}  // namespace

AccountText readAccountText(std::string_view bytes) {
    for (const Mark& mark : marks) {
        if (bytes.starts_with(mark.bytes))
            return {unicodeAsGbk(bytes.substr(mark.bytes.size()), mark.form), mark.encoding};
    }
    if (isUtf8Text(bytes))
        return {unicodeAsGbk(bytes, UnicodeForm::utf8), TextEncoding::utf8};
    return {gbkWithStandIns(bytes), TextEncoding::gbk};
}

std::string_view textFault(std::string_view text) {
    if (text.find('\0') != std::string_view::npos)
        return gbk::zeroByteFault;
    if (text.find(unreadable) != std::string_view::npos)
        return gbk::unknownCharacterFault;
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F;
    });
    return control ? gbk::controlCharacterFault : std::string_view();
}

std::optional<std::string> accountTextBytes(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::gbk)
        return utf8FromGbk(text) ? std::optional<std::string>(text) : std::nullopt;
    for (const Mark& mark : marks) {
        if (mark.encoding != encoding)
            continue;
        const auto unicode = unicodeFromGbk(text, mark.form);
        return unicode ? std::optional<std::string>(std::string(mark.bytes) + *unicode)
                       : std::nullopt;
    }
    return unicodeFromGbk(text, UnicodeForm::utf8);
}

TextEncoding encodingOfFile(std::string_view bytes) {
    return readAccountText(bytes).encoding;
}

}  // namespace tesmira
