/*
 * Reads an order's deal time from its detail page, turns a deal time into the rating days left as
 * text, and orders two time texts; the patterns are compiled once and shared by every call.
 */
#include "pages/deal_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pages/page_patterns.h"
#include "text/decimal_text.h"
#include "text/gbk_texts.h"
#include "text/pattern.h"

namespace tesmira {
namespace {

// Rounds half away from zero to one decimal; the tiny addend keeps values
// such as 2.25, whose tenfold is 22.5 give or take a rounding error, going up.
double roundedMagnitude(double value) {
    const double scaled = std::fabs(value) * 10 + 1e-12;
    const double whole = std::floor(scaled);
    return (scaled - whole >= 0.5 ? whole + 1 : whole) / 10;
}

}  // namespace

// The data field wins over the confirm-time element when a page has both.
std::optional<std::string> readDealTime(std::string_view detailPage) {
    static const Pattern dataField(dealTimePattern);
    static const Pattern confirmElement(confirmTimePattern);
    if (auto match = dataField.findFirst(detailPage))
        return match->group(1);
    if (auto match = confirmElement.findFirst(detailPage))
        return match->group(1);
    return std::nullopt;
}

std::string daysLeftText(const Clock& clock, LocalTime dealTime) {
    // Both times are clamped to the readable range before subtracting.
    const LocalTime now = std::clamp(clock.now(), earliestLocalTime(), latestLocalTime());
    dealTime = std::clamp(dealTime, earliestLocalTime(), latestLocalTime());
    const double elapsedDays =
        static_cast<double>(now.secondsSinceEpoch - dealTime.secondsSinceEpoch) / 86400.0;
    const double left = ratingPeriodDays - elapsedDays;

    // The sign comes from the unrounded value, so -0.03 becomes "-" and 0.0, that is "-0.0".
    std::string text = left < 0 ? "-" : "";
    text += decimalText(roundedMagnitude(left), 13);
    // A whole value such as 12 gets ".0" so every text has one decimal.
    if (text.find('.') == std::string::npos) {
        text += ".0";
    }
    text += gbk::daysUnit;
    return text;
}

int compareTimes(std::string_view a, std::string_view b) {
    const LocalTime first = readTimeText(a);
    const LocalTime second = readTimeText(b);
    return first > second ? 1 : first < second ? -1 : 0;
}

}  // namespace tesmira
