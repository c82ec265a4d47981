#include "text/decimal_text.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tesmira {

std::int32_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), limit + 1);
    }
    const std::int64_t value = negative ? -magnitude : std::min(magnitude, limit);
    return static_cast<std::int32_t>(value);
}

// The C library's own readers and writers follow the locale, and the desktop
// takes its locale from the environment: under de_DE a "13.5" would be written
// "13,5" and read back as 13. std::from_chars and std::to_chars never do.
double leadingDecimal(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc())
        return 0;
    return negative ? -value : value;
}

std::string decimalText(double value, int significantDigits) {
    char digits[64];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value,
                                            std::chars_format::general, significantDigits);
    return error == std::errc() ? std::string(digits, end) : std::string();
}

}  // namespace tesmira
