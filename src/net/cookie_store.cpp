/*
 * Keeps the run's cookies in one vector, with one slot per name, domain, host-only kind and path,
 * and matches them to addresses much as a browser does. Pane cookies come in through put, remove
 * and writeCookie, which parses the data text one attribute at a time. libcurl's exchanges
 * round-trip through netscapeLines and applyNetscapeChanges, which parses both line sets back into
 * cookies and applies only the differences. Each replacement reaches the observer as a removal,
 * then an addition.
 */
#include "net/cookie_store.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

namespace tesmira {
namespace {

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A cookie with no expiry is a session cookie and never counts as expired here; one that expires
// exactly now already does.
bool isExpired(const Cookie& cookie, std::int64_t now) {
    return cookie.expires && *cookie.expires <= now;
}

// Only ASCII letters change, so bytes of other encodings pass through as they are.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

struct Address {
    bool secure = false;
    std::string host;
    std::string path = "/";
};

// Scheme, host (lower case, without port) and path of an absolute address;
// a bare host stands for http.
Address addressOf(std::string_view address) {
    Address parts;
    if (const auto scheme = address.find("://"); scheme != std::string_view::npos) {
        parts.secure = lowerAscii(address.substr(0, scheme)) == "https";
        address.remove_prefix(scheme + 3);
    }
    const std::size_t pathStart = address.find_first_of("/?#");
    std::string_view host = address.substr(0, pathStart);
    // Anything up to the last "@" is user information and is dropped.
    if (const auto at = host.rfind('@'); at != std::string_view::npos)
        host.remove_prefix(at + 1);
    if (const auto colon = host.rfind(':'); colon != std::string_view::npos)
        host = host.substr(0, colon);
    parts.host = lowerAscii(host);
    if (pathStart != std::string_view::npos && address[pathStart] == '/') {
        parts.path = std::string(
            address.substr(pathStart, address.find_first_of("?#", pathStart) - pathStart));
    }
    return parts;
}

bool domainMatches(const Cookie& cookie, const std::string& host) {
    // An exact host match serves host-only and domain cookies alike.
    if (host == cookie.domain) {
        return true;
    }
    // For a domain cookie of "example.com", host "a.example.com" matches because the byte before
    // the suffix is a dot, while "badexample.com" does not.
    return !cookie.hostOnly && host.size() > cookie.domain.size() &&
           host.ends_with(cookie.domain) && host[host.size() - cookie.domain.size() - 1] == '.';
}

bool pathMatches(const Cookie& cookie, const std::string& path) {
    if (path == cookie.path)
        return true;
    if (!path.starts_with(cookie.path))
        return false;
    // Cookie path "/a" matches "/a/b" but not "/ab"; a cookie path ending in "/", such as "/a/",
    // matches anything under it.
    return cookie.path.ends_with('/') || path[cookie.path.size()] == '/';
}

// The path a cookie takes when it names none: the request path up to its last "/".
std::string defaultPath(const std::string& requestPath) {
    const std::size_t slash = requestPath.rfind('/');
    // "/a/b" gives "/a", while "/a", "" and "/" all give "/".
    return slash == 0 || slash == std::string::npos ? "/" : requestPath.substr(0, slash);
}

bool isTrue(std::string_view field) {
    return field == "TRUE";
}

// The cookies of libcurl's lines; comments and broken lines are skipped.
std::vector<Cookie> cookiesOfNetscapeLines(const std::vector<std::string>& lines) {
    std::vector<Cookie> cookies;
    for (std::string_view line : lines) {
        Cookie cookie;
        // libcurl marks HttpOnly cookies with this prefix on an otherwise normal line, and 10 is
        // the prefix's length; any other line starting with "#" is a comment.
        if (line.starts_with("#HttpOnly_")) {
            cookie.httpOnly = true;
            line.remove_prefix(10);
        } else if (line.starts_with('#')) {
            continue;
        }
        std::vector<std::string_view> fields;
        // Six tab-separated fields are cut off and the rest of the line becomes the seventh, the
        // value, so a value may itself hold tabs; a line with fewer than six tabs is dropped.
        for (std::size_t start = 0; fields.size() < 6;) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string_view::npos)
                break;
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
            if (fields.size() == 6)
                fields.push_back(line.substr(start));
        }
        if (fields.size() != 7) {
            continue;
        }
        cookie.domain = lowerAscii(fields[0]);
        if (cookie.domain.starts_with('.'))
            cookie.domain.erase(0, 1);
        // The second field says whether subdomains are included, so anything but "TRUE" makes the
        // cookie host-only.
        cookie.hostOnly = !isTrue(fields[1]);
        cookie.path = std::string(fields[2]);
        cookie.secure = isTrue(fields[3]);
        const std::string expires(fields[4]);
        const long long seconds = std::strtoll(expires.c_str(), nullptr, 10);
        // Zero is how netscapeLines writes a session cookie, so it reads back as no expiry; text
        // that strtoll cannot read also gives zero.
        if (seconds != 0)
            cookie.expires = seconds;
        cookie.name = std::string(fields[5]);
        cookie.value = std::string(fields[6]);
        cookies.push_back(std::move(cookie));
    }
    return cookies;
}

}  // namespace

// Value, expiry, flags and sameSite are left out, so two cookies in one slot replace each other.
bool Cookie::sameSlot(const Cookie& other) const {
    return name == other.name && domain == other.domain && hostOnly == other.hostOnly &&
           path == other.path;
}

std::optional<std::int64_t> cookieDateSeconds(std::string_view text) {
    const std::string date(text);
    // curl_getdate returns -1 for text it cannot read.
    const time_t seconds = curl_getdate(date.c_str(), nullptr);
    if (seconds == -1) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds);
}

void CookieStore::notify(const Cookie& cookie, bool added) const {
    if (observer_) {
        observer_(cookie, added);
    }
}

void CookieStore::put(const Cookie& cookie) {
    const auto slot = std::find_if(cookies_.begin(), cookies_.end(),
                                   [&](const Cookie& c) { return c.sameSlot(cookie); });
    // An identical cookie changes nothing and notifies no one.
    if (slot != cookies_.end()) {
        if (*slot == cookie) {
            return;
        }
        const Cookie old = *slot;
        cookies_.erase(slot);
        // The old cookie is reported as removed before the new one is added. An expired `cookie`
        // stops after this removal, which is how put clears a slot.
        notify(old, false);
    }
    if (!isExpired(cookie, secondsNow())) {
        cookies_.push_back(cookie);
        notify(cookie, true);
    }
}

void CookieStore::remove(const Cookie& cookie) {
    const auto slot = std::find_if(cookies_.begin(), cookies_.end(),
                                   [&](const Cookie& c) { return c.sameSlot(cookie); });
    // Only the slot is compared, so the value and flags of `cookie` need not match those of the
    // stored one.
    if (slot != cookies_.end()) {
        const Cookie old = *slot;
        cookies_.erase(slot);
        notify(old, false);
    }
}

// libcurl matches cookies only while it sends a request; it has no call that
// lists them for an address, so the listing matches by the same rules here.
std::string CookieStore::listingFor(std::string_view address, bool includeHttpOnly) const {
    const Address target = addressOf(address);
    const std::int64_t now = secondsNow();
    std::vector<const Cookie*> sent;
    for (const Cookie& cookie : cookies_) {
        // Secure cookies go only to https addresses, and HttpOnly ones only when the caller asks
        // for them.
        if (!isExpired(cookie, now) && domainMatches(cookie, target.host) &&
            pathMatches(cookie, target.path) && (!cookie.secure || target.secure) &&
            (includeHttpOnly || !cookie.httpOnly)) {
            sent.push_back(&cookie);
        }
    }
    // Longer paths first, as requests carry them.
    std::stable_sort(sent.begin(), sent.end(), [](const Cookie* a, const Cookie* b) {
        // With strict greater-than, stable_sort keeps cookies of equal path length in the order
        // they entered the store; for example, a=1 at "/x" and b=2 at "/" list as "a=1; b=2".
        return a->path.size() > b->path.size();
    });
    std::string listing;
    for (const Cookie* cookie : sent) {
        listing += (listing.empty() ? "" : "; ") + cookie->name + "=" + cookie->value;
    }
    return listing;
}

bool CookieStore::writeCookie(std::string_view address, std::string_view name,
                              std::string_view data) {
    const Address target = addressOf(address);
    Cookie cookie;
    cookie.name = std::string(trimmed(name));
    cookie.domain = target.host;
    // Without a path attribute the cookie takes the request path up to its last "/"; without a
    // domain attribute it stays host-only for the address's host.
    cookie.path = defaultPath(target.path);

    std::size_t start = 0;
    bool first = true;
    // Using "<=" lets a text that ends in ";", or is empty, still yield a final empty part; an
    // empty part has an empty key and matches no attribute.
    while (start <= data.size()) {
        std::size_t end = data.find(';', start);
        if (end == std::string_view::npos)
            end = data.size();
        const std::string_view part = trimmed(data.substr(start, end - start));
        start = end + 1;
        if (first) {
            // The first part is the value, kept whole even if it holds "=".
            cookie.value = std::string(part);
            first = false;
            continue;
        }
        const std::size_t equals = part.find('=');
        const std::string key = lowerAscii(trimmed(part.substr(0, equals)));
        const std::string_view value = equals == std::string_view::npos
                                           ? std::string_view()
                                           : trimmed(part.substr(equals + 1));
        if (key == "expires") {
            // A date that cannot be read gives nullopt, which leaves the cookie a session cookie.
            cookie.expires = cookieDateSeconds(value);
        } else if (key == "path" && value.starts_with('/')) {
            // Reached only for a path starting with "/"; any other path attribute is ignored and
            // the default path stays.
            cookie.path = std::string(value);
        } else if (key == "domain" && !value.empty()) {
            std::string domain = lowerAscii(value);
            if (domain.starts_with('.'))
                domain.erase(0, 1);
            cookie.domain = domain;
            // A domain attribute makes the cookie reach subdomains too; its leading dot is
            // stripped so that it compares the way Cookie::domain is stored.
            cookie.hostOnly = false;
        } else if (key == "secure") {
            cookie.secure = true;
        } else if (key == "httponly") {
            cookie.httpOnly = true;
        }
    }
    // "example.com" written from "shop.example.com" passes, while "other.com" written from it is
    // refused and leaves the store as it was.
    if (!cookie.hostOnly && !domainMatches(cookie, target.host)) {
        return false;
    }
    if (isExpired(cookie, secondsNow())) {
        // remove matches by slot only, so an expiring write clears the stored cookie whatever its
        // value or flags.
        remove(cookie);
    } else {
        put(cookie);
    }
    return true;
}

std::vector<std::string> CookieStore::netscapeLines() const {
    std::vector<std::string> lines;
    for (const Cookie& cookie : cookies_) {
        std::string line = cookie.httpOnly ? "#HttpOnly_" : "";
        line += (cookie.hostOnly ? "" : ".") + cookie.domain;
        // Host-only cookies get no leading dot and "FALSE" in the subdomain field, which
        // cookiesOfNetscapeLines reads back as host-only; sameSite has no field and is lost on the
        // round trip.
        line += cookie.hostOnly ? "\tFALSE\t" : "\tTRUE\t";
        line += cookie.path + (cookie.secure ? "\tTRUE\t" : "\tFALSE\t");
        line +=
            std::to_string(cookie.expires.value_or(0)) + "\t" + cookie.name + "\t" + cookie.value;
        lines.push_back(std::move(line));
    }
    return lines;
}

void CookieStore::applyNetscapeChanges(const std::vector<std::string>& before,
                                       const std::vector<std::string>& after) {
    const std::vector<Cookie> was = cookiesOfNetscapeLines(before);
    const std::vector<Cookie> is = cookiesOfNetscapeLines(after);
    const auto inSlotOf = [](const std::vector<Cookie>& cookies, const Cookie& cookie) {
        return std::find_if(cookies.begin(), cookies.end(),
                            [&](const Cookie& c) { return c.sameSlot(cookie); });
    };
    // A slot a pane changed while the exchange was under way keeps the
    // pane's cookie: the exchange's answer was made before it. (The lines
    // carry no SameSite; it does not count.)
    const auto asItWas = [&](const Cookie& cookie, const Cookie* old) {
        const auto now = inSlotOf(cookies_, cookie);
        if (old == nullptr)
            return now == cookies_.end();
        if (now == cookies_.end())
            return false;
        Cookie held = *now;
        // Parsed cookies always carry an empty sameSite, so the held one is compared without it;
        // otherwise a pane cookie marked "Lax" would never count as unchanged.
        held.sameSite.clear();
        return held == *old;
    };
    // A cookie missing from `after` was dropped by the exchange; it is removed only if the store
    // still holds it unchanged.
    for (const Cookie& old : was) {
        if (inSlotOf(is, old) == is.end() && asItWas(old, &old))
            remove(old);
    }
    for (const Cookie& cookie : is) {
        const auto old = inSlotOf(was, cookie);
        const Cookie* oldCookie = old == was.end() ? nullptr : &*old;
        // Lines the exchange left alone are skipped. A new cookie goes in only while its slot is
        // still empty, and a changed one only while the slot still holds what the exchange was
        // given.
        if ((oldCookie == nullptr || !(*oldCookie == cookie)) && asItWas(cookie, oldCookie))
            put(cookie);
    }
}

}  // namespace tesmira
