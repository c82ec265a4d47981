#pragma once
// Every request the program itself sends to the marketplace goes through one
// request object and one pattern: open, set the caller's headers, send, take
// the whole body as bytes. The login session rides along in the shared cookie
// store; the program never sets a "Cookie" header itself.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/cookie_store.h"
#include "session/redirect_policy.h"

namespace tesmira {

struct HttpRequestOptions {
    std::string userAgent;    // sent where a request names none: the browser pane's
    std::string extraCaFile;  // a certificate authority trusted besides the system's
    // Bounds of one exchange, redirects included, whatever the server does: a
    // stalled or dripping answer must not hold the program for long.
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    bool followRedirects = true;    // a browser pane follows them itself, one page at a time
    RedirectTrust redirectTrust{};  // where redirects may lead; nowhere when empty
    // An answer larger than this once decoded (an endless body, a compressed
    // bomb) ends the exchange as a failure.
    std::size_t maximumBodyBytes = 16 * 1024 * 1024;
    // Where the network wait of a request runs: given the wait, it returns
    // once the wait is over. Unset, the caller's thread waits itself; the
    // windows wait on a worker thread and keep painting meanwhile. The shared
    // cookie store is read before and written after, on the caller's thread.
    std::function<void(const std::function<void()>& wait)> waitElsewhere{};
};

// Whether the request may reach the marketplace twice: libcurl sends a
// request again on a new connection when a kept-alive one turns out dead
// before any answer, and by then the marketplace may have acted on it.
enum class Resend {
    allowed,  // a read: asking twice does no harm
    never,    // a rating: it goes on a connection of its own, which is never retried
};

// How the last exchange ended, for the callers that must tell a marketplace
// that answered from one that did not.
enum class ExchangeEnd {
    answered,         // an answer came back, whatever its status
    noAnswer,         // none at all: refused, reset, timed out, a TLS failure
    tooLarge,         // the body passed the limit
    redirectRefused,  // a redirect led off the marketplace, down to http, or re-posted
};

struct ExchangeOutcome {
    ExchangeEnd end = ExchangeEnd::noAnswer;
    long status = 0;           // of the answer delivered; 0 when none
    std::string finalAddress;  // the address that answered, after redirects
};

// The one request object of the run: one libcurl handle, so one kept-alive
// connection per host serves every request.
class HttpRequest {
public:
    HttpRequest(CookieStore& cookies, HttpRequestOptions options);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // The answer's body with any content coding undone, after redirects;
    // empty when the exchange failed in any way.
    std::string exchange(std::string_view verb, std::string_view address,
                         const std::vector<HttpHeader>& headers,
                         const std::optional<std::string>& body, Resend resend = Resend::allowed);

    const ExchangeOutcome& lastOutcome() const { return outcome_; }

    // Where the last answer redirected to when redirects are not followed;
    // empty when it did not redirect.
    const std::string& redirectAddress() const { return redirectAddress_; }

    // How many connections the handle has opened so far.
    long connectionsOpened() const { return connectionsOpened_; }

    // How long the caller has waited for the marketplace in all, from sending
    // to the last byte of each answer: what blocks the program's thread
    // besides its own work.
    std::chrono::microseconds networkWait() const { return networkWait_; }

    // How many exchanges so far got no answer at all (or too large a one).
    long unansweredExchanges() const { return unanswered_; }

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
    CookieStore& cookies_;
    HttpRequestOptions options_;
    long connectionsOpened_ = 0;
    long unanswered_ = 0;
    std::chrono::microseconds networkWait_{0};
    std::string redirectAddress_;
    ExchangeOutcome outcome_;

    std::vector<std::string> loadCookies();  // the lines handed to the cookie engine
    void saveCookies(const std::vector<std::string>& sent);
};

// Empty bytes when there is no request object, as when it could not be made.
std::string httpExchange(HttpRequest* request, std::string_view verb, std::string_view address,
                         const std::vector<HttpHeader>& headers = {},
                         const std::optional<std::string>& body = std::nullopt,
                         Resend resend = Resend::allowed);

// How the last exchange of `request` ended; no answer when there is no object.
ExchangeOutcome lastExchangeOutcome(const HttpRequest* request);

}  // namespace tesmira
