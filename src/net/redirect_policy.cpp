/*
 * Decides whether the program's own requests may follow a redirect, and which headers the next
 * request keeps. Each address is read by libcurl's URL parser into a lower-case scheme and host. A
 * target passes only if its scheme is https and its host is the trusted domain, a host under it,
 * or one of the listed hosts with any port cut off. headersAfterRedirect copies the caller's
 * headers in their order, leaving out those the new request must not carry.
 */
#include "net/redirect_policy.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <memory>

namespace tesmira {
namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Cuts at the first ":", so "Rate.Example:8443" gives "rate.example".
std::string withoutPort(const std::string& host) {
    return lowerCase(host.substr(0, host.find(':')));
}

struct UrlParts {
    std::string scheme, host;
};

// libcurl's own parser, so that the address is read as the request will use it
// (user info, escapes and odd forms included).
bool readUrl(std::string_view address, UrlParts& parts) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url ||
        curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK)
        return false;
    // If libcurl cannot give either part, the whole read fails, so hostNameOf then returns an
    // empty string.
    for (auto [part, out] :
         {std::pair{CURLUPART_SCHEME, &parts.scheme}, {CURLUPART_HOST, &parts.host}}) {
        char* text = nullptr;
        if (curl_url_get(url.get(), part, &text, 0) != CURLUE_OK)
            return false;
        *out = lowerCase(text);
        curl_free(text);
    }
    return true;
}

bool isBodyHeader(const std::string& name) {
    return strcasecmp(name.c_str(), "Content-Length") == 0 ||
           strcasecmp(name.c_str(), "Content-Type") == 0;
}

}  // namespace

RedirectTrust redirectTrustOf(const MarketplaceHosts& hosts) {
    return RedirectTrust{
        .hosts = {hosts.homeHost, hosts.loginHost, hosts.securityHost, hosts.tradeArchiveHost,
                  hosts.tradeHost, hosts.buyerTradeHost, hosts.rateHost, hosts.avatarHost},
        .domain = hosts.cookieDomain,
    };
}

std::string hostNameOf(std::string_view address) {
    UrlParts parts;
    return readUrl(address, parts) ? parts.host : std::string();
}

bool isTrustedRedirect(std::string_view address, const RedirectTrust& trust) {
    UrlParts parts;
    if (!readUrl(address, parts) || parts.scheme != "https" || parts.host.empty())
        return false;
    const std::string domain = withoutPort(trust.domain);
    // The leading dot keeps "badexample.com" from matching the domain "example.com". An empty
    // domain matches no host by suffix, which leaves only the listed hosts.
    if (!domain.empty() && (parts.host == domain || parts.host.ends_with("." + domain)))
        return true;
    return std::any_of(trust.hosts.begin(), trust.hosts.end(), [&](const std::string& host) {
        // Empty entries are skipped, so a host left unset in the configuration matches nothing.
        return !host.empty() && withoutPort(host) == parts.host;
    });
}

std::vector<HttpHeader> headersAfterRedirect(const std::vector<HttpHeader>& headers,
                                             bool bodyDropped, bool hostChanged) {
    std::vector<HttpHeader> kept;
    for (const HttpHeader& header : headers) {
        // Matches Content-Length and Content-Type in any case, because the GET that follows
        // carries no body.
        if (bodyDropped && isBodyHeader(header.name))
            continue;
        if (hostChanged && strcasecmp(header.name.c_str(), "Host") == 0)
            continue;
        kept.push_back(header);
    }
    return kept;
}

}  // namespace tesmira
