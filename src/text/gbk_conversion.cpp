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

}  // namespace

std::optional<std::string> utf8FromGbk(std::string_view gbkText) {
    return convert(gbkText, "GBK", "UTF-8");
}

std::optional<std::string> gbkFromUtf8(std::string_view utf8Text) {
    return convert(utf8Text, "UTF-8", "GBK");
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
