/*
 * Serves the simulated marketplace's pages from a Scenario, with every entry point taking one
 * mutex. handle sorts each request by endpoint and first answers any fault named in the
 * X-Marketsim-Fault header. It then serves the pages that need no login, and after that checks the
 * session cookie and any pending verification before building the page. Sessions map a token to a
 * shop number, and that shop picks the account and filters the orders each page shows. indexOrders
 * keeps pointers into the scenario's orders, newest deal first, and must run again whenever the
 * orders change, as configure does. A rating form served by rateForm is remembered until ratePost
 * accepts a body matching it exactly.
 */
#include "site.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>

#include "png.h"
#include "request_log.h"
#include "site_pages.h"

namespace marketsim {
namespace {

// Rows per page of the sold-orders answer: page 2 asks unratedOrders for rows 15 to 29 of the
// shop's list.
constexpr std::size_t pageSize = 15;

// The value of one hex digit in either case, or -1 for any other character, which percentDecoded
// uses to leave a bad escape alone.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' is decoded only when two hex digits follow it, so "%zz" or a '%' too near the end
        // is copied as it is, and '+' is not turned into a space: "a%2Bb" gives "a+b".
        if (text[i] == '%' && i + 2 < text.size() + 0 && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string percentEncoded(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only letters, digits, '-', '.' and '_' pass through; every other byte, including each
        // byte of a GBK character, becomes %XX in upper case, so "a b" gives "a%20b".
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

// The fields of a form body in order, values as sent (not decoded).
std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = 0;
    // The `<=` makes a body ending in "&" yield one last empty field, and an empty body one field
    // with an empty name and value. ratePost counts on that empty field when a form has no items.
    // A field without '=' gets an empty value.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string field = body.substr(start, end - start);
        const std::size_t equals = field.find('=');
        fields.emplace_back(field.substr(0, equals),
                            equals == std::string::npos ? "" : field.substr(equals + 1));
        start = end + 1;
    }
    return fields;
}

std::string formValue(const std::string& body, const std::string& key) {
    // The first field of that name wins, decoded; a missing field gives an empty string.
    for (const auto& [name, value] : formFields(body)) {
        if (name == key)
            return percentDecoded(value);
    }
    return {};
}

std::string compressed(const std::string& bytes, bool gzip) {
    z_stream stream{};
    // Window bits of 15 + 16 write a gzip wrapper and 15 a zlib one, matching the Content-Encoding
    // names "gzip" and "deflate".
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return bytes;
    }
    // deflateBound sizes the output for the worst case, so a single Z_FINISH call finishes the
    // stream and total_out gives the length to keep.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string cookieOf(const httplib::Request& request, const std::string& name) {
    // The first cookie of that name wins; none gives an empty string.
    for (const auto& [key, value] : cookieEntriesOf(request.get_header_value("Cookie"))) {
        if (key == name)
            return value;
    }
    return {};
}

std::string hostNameOf(const httplib::Request& request) {
    const std::string host = request.get_header_value("Host");
    // Drops the port, so "trade.localhost:8443" gives "trade.localhost"; a Host without a colon is
    // kept whole.
    return host.substr(0, host.find(':'));
}

// Text that pads a page to a size: paragraphs of Chinese text, well formed.
std::string filler(std::size_t bytes) {
    static const std::string paragraph =
        "<p>" + gbk("店铺公告：本店商品均为正品，欢迎选购。") + "</p>\n";
    std::string text;
    text.reserve(bytes + paragraph.size());
    // Whole paragraphs are appended, so the text reaches at least `bytes` and overshoots by less
    // than one paragraph; zero bytes gives an empty string.
    while (text.size() < bytes)
        text += paragraph;
    return text;
}

// 64 MiB, the amount the bomb inflates to.
constexpr std::size_t bombBytes = std::size_t{64} << 20;

// A gzip body that inflates to 64 MiB of filler. Deflating it takes a while,
// so it is made once, on first use, and every bomb after shares it; the
// filler goes in a megabyte at a time rather than whole.
const std::string& gzipBombBytes() {
    static const std::string bytes = [] {
        const std::string block = filler(std::size_t{1} << 20);
        z_stream stream{};
        std::string out;
        if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) !=
            Z_OK) {
            return out;
        }
        char buffer[64 * 1024];
        // Sixty-four blocks of 1 MiB go in, and only the last is fed with Z_FINISH so the gzip
        // trailer is written once at the end.
        for (std::size_t fed = 0; fed < bombBytes;) {
            const std::size_t size = std::min(block.size(), bombBytes - fed);
            fed += size;
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
            stream.avail_in = static_cast<uInt>(size);
            const int flush = fed == bombBytes ? Z_FINISH : Z_NO_FLUSH;
            // Output is drained through the 64 KiB buffer until deflate leaves room in it, meaning
            // it has nothing more to give for this input.
            do {
                stream.next_out = reinterpret_cast<Bytef*>(buffer);
                stream.avail_out = sizeof buffer;
                deflate(&stream, flush);
                out.append(buffer, sizeof buffer - stream.avail_out);
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        return out;
    }();
    return bytes;
}

// The port of a "name:port" host.
std::string portOf(const std::string& host) {
    const std::size_t colon = host.rfind(':');
    return colon == std::string::npos ? std::string() : host.substr(colon + 1);
}

}  // namespace

Site::Site(Scenario scenario, tesmira::MarketplaceHosts hosts)
    : scenario_(std::move(scenario)), hosts_(std::move(hosts)) {
    // The order index holds pointers into scenario_.orders, so it is built only after the scenario
    // has been moved into place.
    indexOrders();
}

void Site::configure(const std::function<void(Scenario&)>& change) {
    std::lock_guard lock(mutex_);
    // The change runs under the lock and is followed by a fresh index, so requests never see
    // pointers to orders the change replaced. Orders the seller already rated stay out of the
    // unrated lists.
    change(scenario_);
    indexOrders();
}

std::vector<PostedRating> Site::ratings() const {
    std::lock_guard lock(mutex_);
    return ratings_;
}

std::vector<PostedRating> Site::ratingsFrom(std::size_t first) const {
    std::lock_guard lock(mutex_);
    if (first >= ratings_.size())
        return {};
    // Ratings from index `first` on, so a caller that saved ratingCount earlier can read only the
    // ones posted since; a `first` at or past the end gives none.
    return {ratings_.begin() + static_cast<std::ptrdiff_t>(first), ratings_.end()};
}

std::size_t Site::ratingCount() const {
    std::lock_guard lock(mutex_);
    return ratings_.size();
}

void Site::expireSessions(std::optional<int> shop) {
    std::lock_guard lock(mutex_);
    // With no shop every session goes; otherwise only that shop's tokens. Their cookies then fail
    // hasSession and the next page redirects to the login.
    std::erase_if(sessions_,
                  [shop](const auto& session) { return !shop || session.second == *shop; });
}

void Site::askForVerification() {
    std::lock_guard lock(mutex_);
    // Stays set until verify receives the right code.
    verificationPending_ = true;
}

bool Site::verificationPending() const {
    std::lock_guard lock(mutex_);
    return verificationPending_;
}

double Site::stallSeconds() const {
    std::lock_guard lock(mutex_);
    return scenario_.stallSeconds;
}

double Site::dripSeconds() const {
    std::lock_guard lock(mutex_);
    return scenario_.dripSeconds;
}

std::optional<FaultKind> Site::inspect(const std::string& method, const std::string& hostName,
                                       const std::string& path, const std::string& sessionToken) {
    std::lock_guard lock(mutex_);
    const Endpoint endpoint = endpointOf(method, hostName, path);
    // The ordinal counts this endpoint's requests over every shop, so a rule's onRequest refers to
    // that shared count even when the rule is limited to one shop.
    const int ordinal = ++requestCounts_[endpoint];
    // Verification is asked for on the data request whose running count equals
    // verificationOnRequest; later requests do not ask again.
    if (isDataEndpoint(endpoint) && ++dataRequests_ == scenario_.verificationOnRequest) {
        verificationPending_ = true;
    }
    // Rules are tried in order and the first match wins. onRequest 3 with throughRequest 5 matches
    // requests 3, 4 and 5; with throughRequest 0 or 2 it matches request 3 alone; onRequest 0
    // matches every request. A token with no session matches only rules for every shop.
    for (const FaultRule& rule : scenario_.faults) {
        const bool inRange = rule.onRequest > 0 && rule.throughRequest >= rule.onRequest &&
                             ordinal >= rule.onRequest && ordinal <= rule.throughRequest;
        const auto session = sessions_.find(sessionToken);
        const bool ofTheShop =
            rule.shop < 0 || (session != sessions_.end() && session->second == rule.shop);
        if (rule.endpoint == endpoint && ofTheShop &&
            (rule.onRequest == 0 || rule.onRequest == ordinal || inRange)) {
            return rule.kind;
        }
    }
    return std::nullopt;
}

void Site::reply(httplib::Response& response, const std::string& body, const std::string& type,
                 int status) const {
    response.status = status;
    // pageChange_ is set by handle for the request being answered, so a withoutFragment or
    // changedProfile page is altered here before it is compressed.
    std::string bytes =
        pageChange_ ? changedPage(pageChange_->first, pageChange_->second, body) : body;
    // An empty body is never compressed, so an emptyBody answer stays empty with no
    // Content-Encoding header.
    if (!scenario_.compression.empty() && !bytes.empty()) {
        bytes = compressed(bytes, scenario_.compression == "gzip");
        response.set_header("Content-Encoding", scenario_.compression);
    }
    if (bytes.empty()) {
        response.set_content("", type);
        return;
    }
    // A content provider keeps cpp-httplib from compressing on its own.
    auto shared = std::make_shared<std::string>(std::move(bytes));
    response.set_content_provider(shared->size(), type,
                                  [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                      return sink.write(shared->data() + offset, length);
                                  });
}

void Site::redirect(httplib::Response& response, const std::string& address) const {
    response.status = 302;
    response.set_header("Location", address);
    // The Location header carries the address; the body is empty.
    reply(response, "", "text/html; charset=GBK", 302);
}

bool Site::hasSession(const httplib::Request& request) const {
    // A session needs both a known _tb_sess token and a non-empty tracknick cookie.
    return sessions_.count(cookieOf(request, "_tb_sess")) > 0 &&
           !cookieOf(request, "tracknick").empty();
}

int Site::shopOf(const httplib::Request& request) const {
    const auto found = sessions_.find(cookieOf(request, "_tb_sess"));
    // An unknown or missing token counts as the seeded shop, 0.
    return found == sessions_.end() ? 0 : found->second;
}

const Account& Site::accountOf(int shop) const {
    // Shop N from 1 is moreShops[N - 1]; 0 or any number out of range gives the seeded account.
    return shop >= 1 && shop <= static_cast<int>(scenario_.moreShops.size())
               ? scenario_.moreShops[shop - 1]
               : scenario_.account;
}

// A soak of a month serves hundreds of thousands of pages over thousands of
// orders: the runs and the index are made here, when the orders change, not
// for every page.
void Site::indexOrders() {
    unratedFixed_.clear();
    unratedRelative_.clear();
    ordersById_.clear();
    for (const SeedOrder& order : scenario_.orders) {
        // The first order of an id is the one found, as a search would find it.
        ordersById_.emplace(order.orderId, &order);
        // Orders the seller has rated are left out of both runs, so a re-index after configure
        // keeps them hidden.
        if (ratedBySeller_.count(order.orderId))
            continue;
        (order.dealTime ? unratedFixed_ : unratedRelative_).push_back(&order);
    }
    // Orders with a fixed deal time are sorted newest first, and relative ones by fewest seconds
    // ago, which is also newest first; stable sorts keep the seeded order among equal times.
    std::stable_sort(
        unratedFixed_.begin(), unratedFixed_.end(),
        [](const SeedOrder* a, const SeedOrder* b) { return *a->dealTime > *b->dealTime; });
    std::stable_sort(unratedRelative_.begin(), unratedRelative_.end(),
                     [](const SeedOrder* a, const SeedOrder* b) {
                         return a->dealSecondsAgo < b->dealSecondsAgo;
                     });
}

std::vector<const SeedOrder*> Site::unratedOrders(int shop, std::size_t first,
                                                  std::size_t count) const {
    std::vector<const SeedOrder*> orders;
    // A quick bound over every shop: if even all unrated orders cannot reach row `first`, no merge
    // is needed.
    if (unratedFixed_.size() + unratedRelative_.size() <= first)
        return orders;
    const std::int64_t now = scenario_.now().secondsSinceEpoch;
    auto fixed = unratedFixed_.begin();
    auto relative = unratedRelative_.begin();
    // Merges the two runs newest first and counts only the requested shop's orders. Rows before
    // `first` are skipped and at most `count` are taken, so rows 15 to 29 make page 2.
    for (std::size_t at = 0; at < first + count;) {
        const bool fixedLeft = fixed != unratedFixed_.end();
        const bool relativeLeft = relative != unratedRelative_.end();
        if (!fixedLeft && !relativeLeft)
            break;
        bool takeFixed = !relativeLeft;
        if (fixedLeft && relativeLeft) {
            const std::int64_t fixedTime = (*fixed)->dealTime->secondsSinceEpoch;
            const std::int64_t relativeTime = now - (*relative)->dealSecondsAgo;
            // Newest deal first, as the marketplace lists them; of two deals
            // at one time, the one seeded first, as a stable sort would keep.
            takeFixed =
                fixedTime > relativeTime || (fixedTime == relativeTime && *fixed < *relative);
        }
        const SeedOrder* order = takeFixed ? *fixed++ : *relative++;
        if (order->shop != shop)
            continue;
        if (at++ >= first)
            orders.push_back(order);
    }
    return orders;
}

const SeedOrder* Site::findOrder(const std::string& orderId, int shop) const {
    const auto found = ordersById_.find(orderId);
    // An order of another shop is not found, so a session cannot reach another shop's orders by
    // id.
    return found == ordersById_.end() || found->second->shop != shop ? nullptr : found->second;
}

bool Site::answerFault(const std::string& fault, const httplib::Request& request,
                       httplib::Response& response) {
    const std::optional<FaultKind> kind = siteFaultNamed(fault);
    // A header that names no fault leaves the request to the usual pages.
    if (!kind)
        return false;
    switch (*kind) {
        case FaultKind::emptyBody:
            reply(response, "");
            return true;
        case FaultKind::serverError:
            reply(response, serverErrorPage(), "text/html; charset=GBK", 500);
            return true;
        case FaultKind::gzipBomb: {
            // Sent as it is, whatever the scenario's compression: the shared
            // bytes are served in place, never copied.
            const std::string& bytes = gzipBombBytes();
            response.status = 200;
            response.set_header("Content-Encoding", "gzip");
            response.set_content_provider(
                bytes.size(), "text/html; charset=GBK",
                [&bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                    return sink.write(bytes.data() + offset, length);
                });
            return true;
        }
        case FaultKind::redirectToLogin:
            redirect(response, loginAddress(request));
            return true;
        case FaultKind::redirectElsewhere:
            redirect(response,
                     "https://elsewhere.localhost:" + portOf(hosts_.homeHost) + request.target);
            return true;
        case FaultKind::redirectToHttp:
            // Same host name and target, but plain http on the error host's port.
            redirect(response, "http://" + hostNameOf(request) + ":" + portOf(hosts_.errorHost) +
                                   request.target);
            return true;
        default:
            // The rating post's refusal is the post's own answer; a changed
            // page is the usual one, changed as it is sent.
            return false;
    }
}

std::string Site::loginAddress(const httplib::Request& request) const {
    const std::string scheme = request.get_header_value("X-Marketsim-Scheme");
    // Rebuilds the address the request came in on, with the scheme taken from the
    // X-Marketsim-Scheme header, so the login can send the seller back to it.
    const std::string here = scheme + "://" + request.get_header_value("Host") + request.target;
    return "https://" + hosts_.loginHost +
           "/member/login.jhtml?redirectURL=" + percentEncoded(here);
}

void Site::handle(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    const std::string fault = request.get_header_value("X-Marketsim-Fault");
    // A fault that replaces the whole answer ends the request here, before any session check.
    if (answerFault(fault, request, response))
        return;
    const Endpoint endpoint = endpointOf(request.method, hostNameOf(request), request.path);
    // Reset on every request because reply reads this member; otherwise an earlier request's
    // change would apply to this one.
    pageChange_.reset();
    if (const auto kind = siteFaultNamed(fault);
        kind == FaultKind::withoutFragment || kind == FaultKind::changedProfile)
        pageChange_ = std::pair{endpoint, *kind};

    // These endpoints answer without a session: the login and verification flows, the avatar and
    // the error page.
    switch (endpoint) {
        case Endpoint::errorPage:
            return reply(response, errorPage());
        case Endpoint::avatar:
            return reply(response, scenario_.avatarBytes.value_or(avatarPng(80)), "image/png");
        case Endpoint::loginPage:
            return reply(response, loginPage(scenario_.accounts(),
                                             request.get_param_value("redirectURL"), false));
        case Endpoint::loginPost:
            return login(request, response);
        case Endpoint::verificationPage:
            return reply(response, verificationPage(scenario_.verificationCode, false));
        case Endpoint::verificationPost:
            return verify(request, response);
        case Endpoint::other:
            return reply(response, errorPage(), "text/html; charset=GBK", 404);
        default:
            break;
    }
    if (!hasSession(request)) {
        return redirect(response, loginAddress(request));
    }
    const bool browserTradePage = endpoint == Endpoint::soldItemsPage ||
                                  endpoint == Endpoint::tradeDetailPage ||
                                  endpoint == Endpoint::archivedTradePage;
    // While verification is pending, the browser's trade pages go to the security host's query
    // page.
    if (verificationPending_ && browserTradePage) {
        return redirect(response, "https://" + hosts_.securityHost + "/query.htm");
    }
    // A data request gets status 200 with an empty body while verification is pending.
    if (verificationPending_ && isDataEndpoint(endpoint)) {
        return reply(response, "");
    }
    switch (endpoint) {
        case Endpoint::homePage:
            return reply(response, homePage(accountOf(shopOf(request)), hosts_.avatarHost) +
                                       filler(scenario_.homePagePadding));
        case Endpoint::soldOrdersQuery:
            return soldOrders(request, response);
        case Endpoint::soldItemsPage:
            return reply(response, tradePage("已卖出的宝贝"));
        case Endpoint::tradeDetailPage:
            return reply(response, tradePage("交易详情"));
        case Endpoint::archivedTradePage:
            return reply(response, tradePage("历史交易详情"));
        case Endpoint::orderDetail:
            return orderDetail(request, response);
        case Endpoint::rateForm:
            return rateForm(request, response);
        case Endpoint::ratePost:
            // The refuse fault is not answered by answerFault; the rating post answers it itself
            // with its failure page.
            return ratePost(request, response, fault == siteFaultName(FaultKind::refuse));
        case Endpoint::ratingsPage:
            return reply(response, ratingsPage(accountOf(shopOf(request))));
        case Endpoint::rateDetailPage:
            return reply(response, rateDetailPage(request.get_param_value("parentTradeId")));
        default:
            return reply(response, errorPage(), "text/html; charset=GBK", 404);
    }
}

void Site::login(const httplib::Request& request, httplib::Response& response) {
    const std::string redirectTo = formValue(request.body, "redirectURL");
    const std::string loginName = formValue(request.body, "TPL_username");
    const std::string password = formValue(request.body, "TPL_password");
    int shop = 0;
    // The last shop whose login name matches is chosen; with no match the seeded account is
    // checked.
    for (std::size_t other = 0; other < scenario_.moreShops.size(); ++other)
        if (loginName == scenario_.moreShops[other].loginName)
            shop = static_cast<int>(other) + 1;
    const Account& account = accountOf(shop);
    // Each login name is checked against its own account's password only.
    if (loginName != account.loginName || password != account.password) {
        return reply(response, loginPage(scenario_.accounts(), redirectTo, true));
    }
    // Tokens are unique per login: the third login of the seeded seller gives "s3x2208812345".
    const std::string token = "s" + std::to_string(++nextSession_) + "x" + account.numericId;
    sessions_[token] = shop;
    const std::string domain = "; Domain=" + hosts_.cookieDomain + "; Path=/";
    response.set_header("Set-Cookie", "_tb_sess=" + token + domain + "; Secure; HttpOnly");
    response.set_header("Set-Cookie", "tracknick=" + percentEncoded(account.accountName) + domain);
    // Unlike the other two cookies, lgc is set without a domain.
    response.set_header("Set-Cookie", "lgc=" + account.loginName + "; Path=/");
    // The marketplace returns the seller to the page that asked for the login;
    // a trade detail page without an order to show becomes the sold-items list.
    std::string target = redirectTo.rfind("https://", 0) == 0
                             ? redirectTo
                             : "https://" + hosts_.homeHost + "/my_taobao.htm";
    // Only the bare trade detail address, with no query naming an order, is swapped for the
    // sold-items list.
    if (target == "https://" + hosts_.tradeHost + "/trade/detail/trade_item_detail.htm") {
        target = "https://" + hosts_.tradeHost + "/trade/itemlist/list_sold_items.htm";
    }
    redirect(response, target);
}

void Site::soldOrders(const httplib::Request& request, httplib::Response& response) {
    // A missing or non-numeric pageNum reads as 0 and becomes page 1.
    const int pageNumber = std::max(1, std::atoi(formValue(request.body, "pageNum").c_str()));
    if (scenario_.soldOrdersAnswer) {
        return reply(response, scenario_.soldOrdersAnswer(pageNumber));
    }
    std::vector<SoldOrderRow> rows;
    const int shop = shopOf(request);
    // Rows are listed only when the query names this session's shop by sellerNumID and asks for
    // unrated orders; any other query gets an answer with no rows.
    if (formValue(request.body, "sellerNumID") == accountOf(shop).numericId &&
        formValue(request.body, "commentStatus") == "I_HAS_NOT_COMMENT") {
        for (const SeedOrder* order : unratedOrders(shop, (pageNumber - 1) * pageSize, pageSize)) {
            rows.push_back({order->orderId, order->buyerNick,
                            gbk(order->buyerRated ? "对方已评" : "双方未评")});
        }
    }
    // The marketplace keeps a note of the list's last page in a cookie of its
    // own, as its real list pages do with their tokens.
    response.set_header("Set-Cookie", "lastSoldPage=" + std::to_string(pageNumber) +
                                          "; Domain=" + hosts_.cookieDomain + "; Path=/");
    reply(response, soldOrdersAnswer(rows, pageNumber));
}

void Site::orderDetail(const httplib::Request& request, httplib::Response& response) {
    const SeedOrder* order = findOrder(request.get_param_value("biz_order_id"), shopOf(request));
    if (order == nullptr) {
        return reply(response, tradePage("订单不存在"));
    }
    const tesmira::LocalTime deal = order->dealTime.value_or(
        tesmira::LocalTime{scenario_.now().secondsSinceEpoch - order->dealSecondsAgo});
    reply(response, orderDetailPage(*order, tesmira::timeText(deal)));
}

void Site::rateForm(const httplib::Request& request, httplib::Response& response) {
    const std::string orderId = request.get_param_value("tradeID");
    const int shop = shopOf(request);
    const SeedOrder* order = findOrder(orderId, shop);
    // An order of another shop, one already rated by the seller, or an unknown id gets the page
    // without a form.
    if (order == nullptr || ratedBySeller_.count(orderId)) {
        return reply(response, noRateFormPage(orderId));
    }
    RateFormFields form = sampleRateForm(orderId, order->items);
    form.buyerNick = order->buyerNick;
    form.sellerNick = accountOf(shop).accountName;
    // The served form is remembered by its trade id along with its shop, and is replaced if the
    // same order's form is served again; ratePost checks the posted body against it.
    servedForms_[form.parentTradeId] = form;
    formShops_[form.parentTradeId] = shop;
    reply(response, rateFormPage(form));
}

// The body must be exactly the one the served form calls for: its fields in
// order, the head values as found, the item texts percent-encoded, the same
// rating in every item.
void Site::ratePost(const httplib::Request& request, httplib::Response& response, bool refused) {
    const std::string parentTradeId = request.get_param_value("tradeID");
    const auto served = servedForms_.find(parentTradeId);
    const int shop = shopOf(request);
    // A form is taken only from the session of the shop it was served to.
    if (refused || served == servedForms_.end() || formShops_[parentTradeId] != shop) {
        return reply(response, rateAnswerPage(false));
    }
    const RateFormFields& form = served->second;
    const auto fields = formFields(request.body);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"_tb_token_", form.tbToken},
        {"parentTradeId", form.parentTradeId},
        {"raterType", form.raterType},
        {"raterUid", form.raterUid},
        {"ratedUid", form.ratedUid},
        {"bizType", form.bizType},
        {"needRateNum", form.needRateNum},
        {"buyerNick", form.buyerNick},
        {"sellerNick", form.sellerNick},
        {"event_submit_do_create_rate", form.eventSubmitDoCreateRate},
        {"action", form.action},
        {"good-all", "on"},
    };
    // The marketplace reads each head value as a form decoder does, so a value
    // holding "&" or "=" must come escaped to arrive whole.
    bool valid = fields.size() >= expected.size() &&
                 std::equal(expected.begin(), expected.end(), fields.begin(),
                            [](const auto& wanted, const auto& sent) {
                                return wanted.first == sent.first &&
                                       wanted.second == percentDecoded(sent.second);
                            });
    std::size_t at = expected.size();
    std::string rateValue;
    std::string rateContent;
    // Each item then brings ten fields keyed by its order id, followed by its rates and
    // rateContents fields. A form of two items thus needs 12 + 2 × 12 = 36 fields.
    for (std::size_t i = 0; valid && i < form.items.size(); ++i) {
        const RateFormItemFields& item = form.items[i];
        const std::string& b = item.bizOrderId;
        const std::vector<std::pair<std::string, std::string>> itemFields = {
            {"bizOrderIds", b},
            {"auctionId" + b, item.auctionId},
            {"auctionPictUrl" + b, item.auctionPictUrl},
            {"auctionSku" + b, item.auctionSku},
            {"prompt" + b, item.prompt},
            {"leafCatId" + b, item.leafCatId},
            {"rootCatId" + b, item.rootCatId},
            {"auctionTitle" + b, item.auctionTitle},
            {"hiddenGoodNormalBad" + b, item.hiddenGoodNormalBad},
            {"isTaoModouOrder" + b, item.isTaoModouOrder},
        };
        for (const auto& [key, value] : itemFields) {
            // Only the SKU, prompt and title are compared decoded; the other item fields must
            // match exactly as sent.
            const bool encoded = key.rfind("auctionSku", 0) == 0 || key.rfind("prompt", 0) == 0 ||
                                 key.rfind("auctionTitle", 0) == 0;
            valid = valid && at < fields.size() && fields[at].first == key &&
                    (encoded ? percentDecoded(fields[at].second) : fields[at].second) == value;
            ++at;
        }
        valid = valid && at + 1 < fields.size() && fields[at].first == "rates" + b &&
                fields[at + 1].first == "rateContents" + b;
        if (!valid)
            break;
        const std::string value = fields[at].second;
        const std::string content = percentDecoded(fields[at + 1].second);
        // Ratings must be "1" or "-1", and every item must repeat the first item's rating and
        // text.
        valid = (value == "1" || value == "-1") &&
                (i == 0 || (value == rateValue && content == rateContent));
        rateValue = value;
        rateContent = content;
        at += 2;
    }
    // Without items the head part ends with "&", which leaves one empty field.
    const std::size_t wanted = at + (form.items.empty() ? 1 : 0);
    // Any extra field, or a field missing at the end, fails the post.
    valid = valid && fields.size() == wanted;
    if (!valid) {
        return reply(response, rateAnswerPage(false));
    }
    // The order is removed from the unrated runs directly, so the sold-orders list drops it
    // without a re-index.
    ratedBySeller_.insert(form.parentTradeId);
    const auto rated = [&form](const SeedOrder* order) {
        return order->orderId == form.parentTradeId;
    };
    std::erase_if(unratedFixed_, rated);
    std::erase_if(unratedRelative_, rated);
    ratings_.push_back(
        {form.parentTradeId, rateValue, rateContent, static_cast<int>(form.items.size()), shop});
    formShops_.erase(form.parentTradeId);
    // The served form is dropped, so posting it a second time finds no form and gets the failure
    // page.
    servedForms_.erase(served);
    reply(response, rateAnswerPage(true));
}

void Site::verify(const httplib::Request& request, httplib::Response& response) {
    // A wrong code shows the verification page again with its error flag set.
    if (formValue(request.body, "checkCode") != scenario_.verificationCode) {
        return reply(response, verificationPage(scenario_.verificationCode, true));
    }
    // Clearing the flag lets the data endpoints and the trade pages answer again.
    verificationPending_ = false;
    redirect(response,
             "https://" + hosts_.tradeArchiveHost + "/trade/detail/trade_item_detail.htm");
}

}  // namespace marketsim
