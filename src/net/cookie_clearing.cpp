/*
 * Logs the seller out by expiring cookies in the shared CookieStore. readCookieListing gathers the
 * names the https address would send, and clearMarketplaceCookies expires each of them by name and
 * then every cookie left under the marketplace's domain.
 */
#include "net/cookie_clearing.h"

#include <vector>

#include "net/cookie_texts.h"

namespace tesmira {

std::string readCookieListing(const CookieStore& store, std::string_view host) {
    const std::string address = "https://" + std::string(host);
    return mergeCookieListings(store.listingFor(address, false), store.listingFor(address, true));
}

void clearMarketplaceCookies(CookieStore& store, std::string_view host) {
    // For a host such as "shop.example.com" this is "example.com", so the second pass below also
    // reaches the other subdomains.
    const std::string domain = cookieDomainOf(host);
    const std::string expiring(expiringCookieText);
    const std::string withDomain = expiring + " domain=" + domain;
    const std::string address = "http://" + std::string(host);

    const std::string listing = readCookieListing(store, host);
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find(';', start);
        if (end == std::string::npos)
            end = listing.size();
        const std::string name = cookieNameOf(listing.substr(start, end - start));
        start = end + 1;
        // The expiring text gives path "/", so these two writes remove the host-only slot and the
        // domain slot of that name at "/". If the host does not belong to the domain, writeCookie
        // returns false, and that result is ignored.
        store.writeCookie(address, name, expiring);
        store.writeCookie(address, name, withDomain);
    }

    // The cookies are copied first because each writeCookie below changes the store's vector,
    // which the loop would otherwise still be walking.
    std::vector<Cookie> leftOfTheDomain;
    for (const Cookie& cookie : store.cookies()) {
        if (cookie.domain == domain || cookie.domain.ends_with("." + domain)) {
            leftOfTheDomain.push_back(cookie);
        }
    }
    for (const Cookie& cookie : leftOfTheDomain) {
        // A host-only cookie is expired without a domain attribute and a domain cookie with one,
        // so the written cookie falls into the same slot and removes it.
        store.writeCookie("http://" + cookie.domain + cookie.path, cookie.name,
                          cookie.hostOnly
                              ? "deleted; expires=Fri, 1-Jan-1999 1:1:1 GMT; path=" + cookie.path
                              : "deleted; expires=Fri, 1-Jan-1999 1:1:1 GMT; path=" + cookie.path +
                                    "; domain=" + cookie.domain);
    }
}

}  // namespace tesmira
