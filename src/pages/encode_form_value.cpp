/*
 * Two percent-encoders for form bodies: encodeFormValue encodes all but a small ASCII set and
 * keeps each two-byte unit together, while encodeFieldDelimiters touches only the bytes that would
 * split or alter fields.
 */
#include "pages/encode_form_value.h"

namespace tesmira {
namespace {

bool isKept(unsigned char byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
           (byte >= 'A' && byte <= 'Z') || byte == '.' || byte == '-' || byte == '_';
}

void appendPercent(std::string& out, unsigned char byte) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out += '%';
    // High nibble first: a space, 0x20, becomes "%20".
    out += hex[byte >> 4];
    out += hex[byte & 0x0F];
}

bool breaksFields(unsigned char byte) {
    return byte == '&' || byte == '=' || byte == '%' || byte == '+' || byte == '#' || byte < 0x20 ||
           byte == 0x7F;
}

}  // namespace

std::string encodeFieldDelimiters(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (breaksFields(byte)) {
            appendPercent(out, byte);
        } else {
            out += c;
        }
    }
    return out;
}

std::string encodeFormValue(std::string_view text) {
    std::string out;
    // Every byte can grow to three.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A lead byte takes the next byte with it whatever that byte is; a lead byte that ends the
        // text is encoded alone.
        if (byte >= 0x7F) {
            appendPercent(out, byte);
            if (i + 1 < text.size()) {
                appendPercent(out, static_cast<unsigned char>(text[++i]));
            }
        } else if (isKept(byte)) {
            out += static_cast<char>(byte);
        } else {
            appendPercent(out, byte);
        }
    }
    return out;
}

}  // namespace tesmira
