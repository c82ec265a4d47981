#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tesmira {

// Reads a text the way the program reads every decimal number it is given:
// leading white space skipped, an optional sign, then the digits up to the
// first other character; no digits read as 0. Values beyond the 32-bit range
// saturate instead of wrapping.
std::int32_t leadingInteger(std::string_view text);

// The leading decimal number of a text such as "4.9天": leading white space
// skipped, an optional sign, then digits with "." as the decimal point,
// whatever the locale says; 0 when there is none.
double leadingDecimal(std::string_view text);

// A number in plain decimal notation with at most `significantDigits`
// significant digits, as printf's "%.Ng" writes it in the C locale.
std::string decimalText(double value, int significantDigits);

}  // namespace tesmira
