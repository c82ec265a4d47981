#include "net/http_exchange.h"

#include <curl/curl.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>

namespace tesmira {
namespace {

constexpr int maximumRedirects = 20;
using Clock = std::chrono::steady_clock;

// Collects the decoded body, and gives up once it passes the limit, so that an
// endless or inflating answer costs no more memory than the limit.
struct BodySink {
    std::string& text;
    std::size_t limit;
    bool overflowed = false;
};

size_t appendBody(char* data, size_t size, size_t count, void* sink) {
    auto& body = *static_cast<BodySink*>(sink);
    const size_t bytes = size * count;
    if (body.text.size() + bytes > body.limit) {
        body.overflowed = true;
        return 0;  // libcurl ends the transfer
    }
    body.text.append(data, bytes);
    return bytes;
}

bool isPost(std::string_view verb) {
    return verb.size() == 4 && (verb[0] | 0x20) == 'p' && (verb[1] | 0x20) == 'o' &&
           (verb[2] | 0x20) == 's' && (verb[3] | 0x20) == 't';
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    bool add(const std::string& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr)
            return false;
        list = grown;
        return true;
    }
};

// One request of an exchange: the first, or one that follows a redirect.
struct Hop {
    bool post = false;
    std::string address;
    std::vector<HttpHeader> headers;
    const std::string* body = nullptr;
    Resend resend = Resend::allowed;
};

// Ends a transfer once the program has abandoned its request object.
int stopWhenAbandoned(void* abandoned, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(abandoned)->load() ? 1 : 0;
}

// The network wait of one hop: where the request's options say, and the
// exchange goes on once it is over.
struct HopWait {
    const std::function<void(std::function<void()>, std::coroutine_handle<>)>& elsewhere;
    std::function<void()> wait;
    bool await_ready() {
        if (elsewhere)
            return false;
        wait();
        return true;
    }
    void await_suspend(std::coroutine_handle<> exchange) { elsewhere(std::move(wait), exchange); }
    void await_resume() const noexcept {}
};

long millisecondsUntil(Clock::time_point deadline) {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

// The handle is not reset between requests: every option a request depends
// on is set here each time, and libcurl 7.88 leaks the cookie engine's file
// list on a reset.
CURLcode performHop(CURL* curl, const HttpRequestOptions& options, const std::string& extraCa,
                    const Hop& hop, Clock::time_point deadline, BodySink& sink,
                    std::atomic<bool>& abandoned) {
    const long remaining = millisecondsUntil(deadline);
    if (remaining <= 0)
        return CURLE_OPERATION_TIMEDOUT;
    HeaderList headerList;
    for (const HttpHeader& header : hop.headers) {
        if (!headerList.add(header.name + ": " + header.value))
            return CURLE_OUT_OF_MEMORY;
    }
    // libcurl would otherwise add "Expect: 100-continue" to larger bodies.
    if (!headerList.add("Expect:"))
        return CURLE_OUT_OF_MEMORY;

    bool ok = curl_easy_setopt(curl, CURLOPT_URL, hop.address.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                                std::min(options.connectTimeoutMs, remaining)) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, remaining) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(options.maximumBodyBytes)) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.list) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stopWhenAbandoned) == CURLE_OK;
    ok = ok && curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abandoned) == CURLE_OK;
    if (!options.userAgent.empty()) {
        ok = ok && curl_easy_setopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str()) == CURLE_OK;
    }
    if (!extraCa.empty()) {
        // The simulator's authority beside the system's: the system's
        // directory of roots stays, the blob takes the bundle's place.
        curl_blob blob{const_cast<char*>(extraCa.data()), extraCa.size(), CURL_BLOB_NOCOPY};
        ok = ok && curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob) == CURLE_OK;
    }
    if (hop.post) {
        ok = ok && curl_easy_setopt(curl, CURLOPT_POST, 1L) == CURLE_OK;
        ok = ok && curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                                    static_cast<curl_off_t>(hop.body->size())) == CURLE_OK;
        ok = ok && curl_easy_setopt(curl, CURLOPT_POSTFIELDS, hop.body->data()) == CURLE_OK;
    } else {
        // The last post's body is not the caller's any more.
        ok = ok && curl_easy_setopt(curl, CURLOPT_POSTFIELDS, nullptr) == CURLE_OK;
        ok = ok && curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    }
    // libcurl retries only on a kept-alive connection: a request that must not
    // go twice takes a new one.
    ok = ok && curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT,
                                hop.resend == Resend::never ? 1L : 0L) == CURLE_OK;
    return ok ? curl_easy_perform(curl) : CURLE_FAILED_INIT;
}

}  // namespace

struct HttpRequest::Handle {
    CURL* curl = nullptr;
    std::string extraCa;

    ~Handle() {
        if (curl != nullptr)
            curl_easy_cleanup(curl);
    }
};

HttpRequest::HttpRequest(CookieStore& cookies, HttpRequestOptions options)
    : handle_(std::make_unique<Handle>()), cookies_(cookies), options_(std::move(options)) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) {
        return;
    }
    handle_->curl = curl_easy_init();
    if (handle_->curl != nullptr)
        curl_easy_setopt(handle_->curl, CURLOPT_COOKIEFILE, "");
    if (!options_.extraCaFile.empty()) {
        std::ifstream in(options_.extraCaFile, std::ios::binary);
        handle_->extraCa.assign(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
    }
}

HttpRequest::~HttpRequest() = default;

namespace {

// libcurl's errors in the few kinds a seller can do something about.
ConnectionFailure connectionFailureOf(CURLcode result) {
    switch (result) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return ConnectionFailure::hostNotFound;
        case CURLE_COULDNT_CONNECT:
            return ConnectionFailure::refused;
        case CURLE_OPERATION_TIMEDOUT:
            return ConnectionFailure::timedOut;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return ConnectionFailure::secureConnection;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return ConnectionFailure::connectionLost;
        default:
            return ConnectionFailure::other;
    }
}

}  // namespace

Task<std::string> HttpRequest::exchange(std::string verb, std::string address,
                                        std::vector<HttpHeader> headers,
                                        std::optional<std::string> body, Resend resend) {
    outcome_ = {};
    redirectAddress_.clear();
    CURL* curl = handle_->curl;
    if (curl == nullptr || abandoned_) {
        ++unanswered_;
        outcome_.cause = curl == nullptr ? "no request object" : "the program is ending";
        co_return std::string();
    }
    const auto began = Clock::now();
    static const std::string noBody;
    Hop hop{isPost(verb), std::move(address), std::move(headers), body ? &*body : &noBody, resend};
    const auto deadline = Clock::now() + std::chrono::milliseconds(options_.totalTimeoutMs);

    // Redirects are followed here rather than by libcurl: only to the
    // marketplace's own https hosts, and a post is never sent twice.
    const std::vector<std::string> cookiesSent = loadCookies();
    std::string answer;
    for (int redirects = 0;; ++redirects) {
        answer.clear();
        BodySink sink{answer, options_.maximumBodyBytes};
        const auto sent = Clock::now();
        CURLcode result = CURLE_OK;
        // Named, not a temporary: GCC 12 destroys a braced awaiter that
        // holds a function twice when the loop breaks after it.
        HopWait hopWait{options_.waitElsewhere, [&] {
                            result = performHop(curl, options_, handle_->extraCa, hop, deadline,
                                                sink, abandoned_);
                        }};
        co_await hopWait;
        networkWait_ += std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent);
        long connects = 0;
        if (curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK)
            connectionsOpened_ += connects;
        if (result != CURLE_OK) {
            const bool tooLarge = sink.overflowed || result == CURLE_FILESIZE_EXCEEDED;
            outcome_.end = tooLarge ? ExchangeEnd::tooLarge : ExchangeEnd::noAnswer;
            outcome_.cause = tooLarge ? "answer larger than the limit" : curl_easy_strerror(result);
            outcome_.failure = connectionFailureOf(result);
            break;
        }
        long status = 0;
        char* location = nullptr;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
        outcome_.end = ExchangeEnd::answered;
        outcome_.status = status;
        outcome_.finalAddress = hop.address;
        if (!isRedirect(status) || location == nullptr) {
            break;
        }
        if (!options_.followRedirects) {
            redirectAddress_ = location;
            break;
        }
        const std::string target = location;
        // A 307 or 308 asks for the post again, which could rate twice.
        if (redirects == maximumRedirects || (hop.post && status >= 307) ||
            !isTrustedRedirect(target, options_.redirectTrust)) {
            outcome_.end = ExchangeEnd::redirectRefused;
            outcome_.cause = "redirect refused";
            break;
        }
        hop.headers = headersAfterRedirect(hop.headers, hop.post,
                                           hostNameOf(target) != hostNameOf(hop.address));
        hop.post = false;
        hop.resend = Resend::allowed;  // what follows a redirect is a plain read
        hop.address = target;
    }
    saveCookies(cookiesSent);
    outcome_.milliseconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count());
    outcome_.bytes = outcome_.end == ExchangeEnd::answered ? answer.size() : 0;
    if (outcome_.end != ExchangeEnd::answered) {
        if (outcome_.end != ExchangeEnd::redirectRefused)
            ++unanswered_;
        co_return std::string();
    }
    co_return answer;
}

std::string HttpRequest::exchangeNow(std::string_view verb, std::string_view address,
                                     const std::vector<HttpHeader>& headers,
                                     const std::optional<std::string>& body, Resend resend) {
    Task<std::string> exchanging =
        exchange(std::string(verb), std::string(address), headers, body, resend);
    exchanging.start();
    if (!exchanging.done())
        std::terminate();  // its waits end only in an event loop: no caller for this
    return exchanging.result();
}

// The cookie engine starts from the shared store and hands back to it
// whatever the answers set, also along redirects. Only the changes go back:
// the store is the UI thread's, and a pane may have set cookies in it while
// the exchange waited on another thread.
std::vector<std::string> HttpRequest::loadCookies() {
    CURL* curl = handle_->curl;
    curl_easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
    std::vector<std::string> lines = cookies_.netscapeLines();
    for (const std::string& line : lines) {
        curl_easy_setopt(curl, CURLOPT_COOKIELIST, line.c_str());
    }
    return lines;
}

void HttpRequest::saveCookies(const std::vector<std::string>& sent) {
    curl_slist* cookieList = nullptr;
    if (curl_easy_getinfo(handle_->curl, CURLINFO_COOKIELIST, &cookieList) != CURLE_OK)
        return;
    std::vector<std::string> lines;
    for (curl_slist* item = cookieList; item != nullptr; item = item->next) {
        lines.emplace_back(item->data);
    }
    curl_slist_free_all(cookieList);
    cookies_.applyNetscapeChanges(sent, lines);
}

Task<std::string> httpExchange(HttpRequest* request, std::string verb, std::string address,
                               std::vector<HttpHeader> headers, std::optional<std::string> body,
                               Resend resend) {
    if (request == nullptr)
        co_return std::string();
    co_return co_await request->exchange(std::move(verb), std::move(address), std::move(headers),
                                         std::move(body), resend);
}

ExchangeOutcome lastExchangeOutcome(const HttpRequest* request) {
    return request != nullptr ? request->lastOutcome() : ExchangeOutcome{};
}

}  // namespace tesmira

namespace tesmira {

std::string curlVersionText() {
    return curl_version();
}

}  // namespace tesmira
