#include "pages/masked_page.h"

#include <algorithm>
#include <boost/regex.hpp>

namespace tesmira {
namespace {

constexpr std::string_view mask = "***";

void replaceEvery(std::string& text, std::string_view secret) {
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + mask.size()))
        text.replace(at, secret.size(), mask);
}

}  // namespace

std::string maskedPage(std::string_view page, const std::vector<std::string>& secrets) {
    std::string text(page);
    // The longest first: a name that holds a shorter one goes whole.
    std::vector<std::string> bySize = secrets;
    std::sort(bySize.begin(), bySize.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : bySize)
        if (secret.size() >= 2)  // a single byte would mask the page away
            replaceEvery(text, secret);

    // Names the program never saw (buyers of orders it could not read), and
    // the tokens of forms: by the keys that carry them.
    static const boost::regex fields(
        R"((["']?[A-Za-z_]*(?:[Nn]ick|[Nn]ame|[Tt]oken|[Ss]ession)[A-Za-z_]*["']?\s*:\s*["']))"
        R"([^"']*)"
        R"(|(\bvalue\s*=\s*["'])[^"']*)");
    try {
        text = boost::regex_replace(text, fields, "(?1$1***)(?2$2***)",
                                    boost::format_all | boost::match_default);
    } catch (const std::runtime_error&) {
        // Boost gave up on a pathological page: what no pattern could mask
        // is not kept.
        return std::string();
    }
    return text;
}

}  // namespace tesmira
