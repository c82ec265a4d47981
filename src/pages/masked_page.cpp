#include "pages/masked_page.h"

#include <algorithm>
#include <boost/regex.hpp>
#include <cctype>

namespace tesmira {
namespace {

constexpr std::string_view mask = "***";

// A cookie carries a name percent-encoded; the page writes it plain.
std::string percentDecoded(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            plain += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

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
    for (const std::string& secret : secrets)
        if (std::string plain = percentDecoded(secret); plain != secret)
            bySize.push_back(std::move(plain));
    std::sort(bySize.begin(), bySize.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& secret : bySize)
        if (secret.size() >= 2)  // a single byte would mask the page away
            replaceEvery(text, secret);

    // Names the program never saw (buyers of orders it could not read), and
    // the tokens of forms: by the keys that carry them.
    static const boost::regex fields(
        R"((["']?[A-Za-z_]*(?:[Nn]ick|[Nn]ame|[Uu]ser|[Tt]oken|[Ss]ession)[A-Za-z_]*["']?\s*:\s*["']))"
        R"([^"']*)"
        R"(|([?&][A-Za-z_]*(?:[Nn]ick|[Nn]ame|[Uu]ser|[Uu]id|[Tt]oken)[A-Za-z_]*=)[^&"'<>\s]*)"
        R"(|(\bvalue\s*=\s*["'])[^"']*)");
    try {
        text = boost::regex_replace(text, fields, "(?1$1***)(?2$2***)(?3$3***)",
                                    boost::format_all | boost::match_default);
    } catch (const std::runtime_error&) {
        // Boost gave up on a pathological page: what no pattern could mask
        // is not kept.
        return std::string();
    }
    return text;
}

}  // namespace tesmira
