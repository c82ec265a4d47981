#pragma once
// Every request the program itself sends to the marketplace goes through one
// request object and one pattern: open, set the caller's headers, send, take
// the whole body as bytes. The login session rides along in the shared cookie
// store; the program never sets a "Cookie" header itself.

#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/activity.h"
#include "core/task.h"
#include "net/cookie_store.h"
#include "net/redirect_policy.h"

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
    // Where the network wait of a request runs. Unset, the caller's thread
    // waits itself and the exchange completes at once. Set, it is given the
    // wait and the suspended exchange: it runs the wait elsewhere (the windows
    // use a worker thread and keep painting) and resumes the exchange from the
    // caller's event loop once the wait is over. The shared cookie store is
    // read before and written after, on the caller's thread.
    std::function<void(std::function<void()> wait, std::coroutine_handle<> exchange)>
        waitElsewhere{};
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
    // Why no answer came, in libcurl's words (a name not resolved, a
    // connection refused, a certificate, a time-out); empty when one came.
    std::string cause;
    std::size_t bytes = 0;  // of the body delivered
    long milliseconds = 0;  // from the first byte sent to the last received
    // Why no answer came, as the seller is told it.
    ConnectionFailure failure = ConnectionFailure::other;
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
    // empty when the exchange failed in any way. The arguments are copied
    // before the exchange first waits.
    Task<std::string> exchange(std::string verb, std::string address,
                               std::vector<HttpHeader> headers, std::optional<std::string> body,
                               Resend resend = Resend::allowed);

    // The same for a caller that is no coroutine, on a request whose waits
    // end before `waitElsewhere` returns (or that has none): the browser
    // pane's stand-in in tests, the benchmarks.
    std::string exchangeNow(std::string_view verb, std::string_view address,
                            const std::vector<HttpHeader>& headers = {},
                            const std::optional<std::string>& body = std::nullopt,
                            Resend resend = Resend::allowed);

    // The program ends: a transfer under way stops at its next progress
    // report (within a second), and none starts any more.
    void abandon() { abandoned_ = true; }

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
    std::atomic<bool> abandoned_{false};

    std::vector<std::string> loadCookies();  // the lines handed to the cookie engine
    void saveCookies(const std::vector<std::string>& sent);
};

// Empty bytes when there is no request object, as when it could not be made.
Task<std::string> httpExchange(HttpRequest* request, std::string verb, std::string address,
                               std::vector<HttpHeader> headers = {},
                               std::optional<std::string> body = std::nullopt,
                               Resend resend = Resend::allowed);

// libcurl's own account of its version and of the libraries it uses.
std::string curlVersionText();

// How the last exchange of `request` ended; no answer when there is no object.
ExchangeOutcome lastExchangeOutcome(const HttpRequest* request);

}  // namespace tesmira
