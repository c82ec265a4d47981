#include "text/gbk_conversion.h"

#include <iconv.h>

#include <cerrno>

namespace tesmira {
namespace {

std::optional<std::string> convert(std::string_view input, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string output(input.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
}

const char* iconvName(UnicodeForm form) {
    switch (form) {
        case UnicodeForm::utf8:
            return "UTF-8";
        case UnicodeForm::utf16LittleEndian:
            return "UTF-16LE";
        case UnicodeForm::utf16BigEndian:
            return "UTF-16BE";
    }
    return "UTF-8";
}

// The bytes of the character at `at` as far as its encoding's layout goes:
// a UTF-8 lead byte with its continuation bytes, a UTF-16 code unit with the
// low surrogate after a high one. Whether they make a valid character is
// iconv's to say; a sequence cut short is its first byte alone (UTF-8), or
// its first unit (UTF-16), so that what follows is read for itself.
std::size_t unicodeCharacterLength(std::string_view text, std::size_t at, UnicodeForm form) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (form == UnicodeForm::utf8) {
        const std::size_t length = byte(at) >= 0xF0   ? 4
                                   : byte(at) >= 0xE0 ? 3
                                   : byte(at) >= 0xC0 ? 2
                                                      : 1;
        for (std::size_t i = 1; i < length; ++i) {
            if (at + i >= text.size() || (byte(at + i) & 0xC0) != 0x80)
                return 1;
        }
        return length;
    }
    if (at + 1 >= text.size())
        return 1;  // a stray byte at the end
    const auto unit = [&](std::size_t i) -> unsigned {
        return form == UnicodeForm::utf16LittleEndian ? byte(i) | byte(i + 1) << 8
                                                      : byte(i) << 8 | byte(i + 1);
    };
    const bool highSurrogate = unit(at) >= 0xD800 && unit(at) < 0xDC00;
    if (highSurrogate && at + 3 < text.size() && unit(at + 2) >= 0xDC00 && unit(at + 2) < 0xE000)
        return 4;
    return 2;
}

}  // namespace

std::optional<std::string> utf8FromGbk(std::string_view gbkText) {
    return convert(gbkText, "GBK", "UTF-8");
}

std::optional<std::string> gbkFromUtf8(std::string_view utf8Text) {
    return convert(utf8Text, "UTF-8", "GBK");
}

bool isValidUtf8(std::string_view text) {
    return convert(text, "UTF-8", "UTF-32LE").has_value();
}

std::string utf8FromGbkReplacing(std::string_view gbkText) {
    if (auto whole = utf8FromGbk(gbkText))
        return *whole;
    std::string text;
    for (std::size_t at = 0; at < gbkText.size();) {
        const std::size_t length = startsDoubleByteCharacter(gbkText, at) ? 2 : 1;
        const auto character = utf8FromGbk(gbkText.substr(at, length));
        text += character ? *character : "\xEF\xBF\xBD";
        at += length;
    }
    return text;
}

std::optional<std::string> gbkFromUtf16(std::string_view utf16Bytes, Utf16Order order) {
    return convert(utf16Bytes, order == Utf16Order::littleEndian ? "UTF-16LE" : "UTF-16BE", "GBK");
}

std::optional<std::string> utf16FromGbk(std::string_view gbkText, Utf16Order order) {
    return convert(gbkText, "GBK", order == Utf16Order::littleEndian ? "UTF-16LE" : "UTF-16BE");
}

std::optional<std::string> unicodeFromGbk(std::string_view gbkText, UnicodeForm form) {
    return convert(gbkText, "GBK", iconvName(form));
}

std::optional<GbkReading> readAsGbk(std::string_view unicodeText, UnicodeForm form, char standIn) {
    iconv_t converter = iconv_open("GBK", iconvName(form));
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    GbkReading reading;
    reading.text.reserve(unicodeText.size());
    reading.sources.reserve(unicodeText.size() + 1);
    // One conversion per character, with one converter: a character that
    // does not convert then costs only itself, and each GBK byte knows its
    // source.
    for (std::size_t at = 0; at < unicodeText.size();) {
        const std::size_t length = unicodeCharacterLength(unicodeText, at, form);
        char* in = const_cast<char*>(unicodeText.data() + at);
        std::size_t inLeft = length;
        char converted[8];
        char* out = converted;
        std::size_t outLeft = sizeof converted;
        const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        std::string_view character(converted, sizeof converted - outLeft);
        if (result == static_cast<std::size_t>(-1) || inLeft != 0 || character.empty()) {
            iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
            character = std::string_view(&standIn, 1);
        }
        reading.text += character;
        reading.sources.insert(reading.sources.end(), character.size(), at);
        at += length;
    }
    reading.sources.push_back(unicodeText.size());
    iconv_close(converter);
    return reading;
}

std::string cutGbk(std::string_view gbkText, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < gbkText.size()) {
        const std::size_t width = static_cast<unsigned char>(gbkText[end]) >= 0x81 ? 2 : 1;
        if (end + width > maxBytes || end + width > gbkText.size())
            break;
        end += width;
    }
    return std::string(gbkText.substr(0, end));
}

}  // namespace tesmira
