// The simulated marketplace holds the program to the site's rules: sessions,
// the rating form's body field by field, the verification step.

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <strings.h>
#include <zlib.h>

#include <atomic>
#include <chrono>

#include "net/request_headers.h"
#include "pages/encode_form_value.h"
#include "pages/page_patterns.h"
#include "pages/text_between.h"
#include "support/gbk_text.h"
#include "support/marketplace_fixture.h"
#include "text/local_time.h"
#include "text/pattern.h"

namespace tesmira {
namespace {

// Each test starts its own simulated marketplace with 37 sample orders and is already logged in
// through the fixture's exchange helper. Requests go through that helper, not through the fixture
// below, which uses a libcurl handle of its own.
class SimulatedMarketplace : public test::MarketplaceTest {
protected:
    void SetUp() override {
        marketsim::Scenario scenario;
        scenario.orders = marketsim::Scenario::sampleOrders(37);
        startMarketplace(scenario);
        logIn();
    }

    // Fetches the rating form page first, so the site has served a form for this order; the answer
    // itself is thrown away. The fields returned are built locally, with the buyer's and the
    // account's names set to what the served form would carry.
    marketsim::RateFormFields servedForm(const marketsim::SeedOrder& order) {
        exchange("get", https(hosts.rateHost, "/remarkBuyer.jhtml?tradeID=" + order.orderId));
        auto form = marketsim::sampleRateForm(order.orderId, order.items);
        form.buyerNick = order.buyerNick;
        form.sellerNick = marketsim::Account().accountName;
        return form;
    }

    // The headers are built from the body's length, so a body edited by a test still goes out with
    // a matching length. The post counts as accepted only when the answer holds the GBK-encoded
    // phrase given to test::gbk.
    bool post(const std::string& parentTradeId, const std::string& body) {
        const std::string answer =
            exchange("POST", https(hosts.rateHost, "/remarkBuyer.jhtml?tradeID=" + parentTradeId),
                     ratingPostHeaders(hosts.rateHost, body.size()), body);
        // The phrase is converted to GBK because the site's pages are GBK, as the wire test's
        // Content-Type check shows.
        return answer.find(test::gbk("评价成功 - 淘！我喜欢")) != std::string::npos;
    }

    // This must name the same orders SetUp seeded. The tests rely on sampleOrders(37) giving the
    // same list on each call, for example when they compare orders[4].orderId with the rating the
    // site took.
    std::vector<marketsim::SeedOrder> orders = marketsim::Scenario::sampleOrders(37);
};

// With 37 unrated orders and 15 rows to a page, the three pages hold 15, 15 and 37 - 30 = 7 rows.
TEST_F(SimulatedMarketplace, ListsTheUnratedOrdersFifteenToAPage) {
    const Pattern rows(soldOrderRowPattern);
    std::vector<std::size_t> perPage;
    for (int page = 1; page <= 3; ++page) {
        const std::string answer =
            exchange("POST",
                     https(hosts.tradeHost,
                           "/trade/itemlist/list_sold_items.htm?commentStatus=I_HAS_NOT_COMMENT"),
                     soldOrdersQueryHeaders(),
                     "pageNum=" + std::to_string(page) +
                         "&sellerNumID=2208812345&commentStatus=I_HAS_NOT_COMMENT");
        // Rows are counted only in the text between "window.data" and the next "</script>", where
        // the page keeps its order rows.
        perPage.push_back(rows.findAll(textBetween(answer, "window.data", "</script>")).size());
    }
    EXPECT_EQ(perPage, (std::vector<std::size_t>{15, 15, 7}));
}

TEST_F(SimulatedMarketplace, TakesARatingWhoseBodyMatchesTheForm) {
    const auto& order = orders[4];  // two items
    const auto form = servedForm(order);
    const std::string content = test::gbk("好评！\r\n谢谢");
    // The body is built from the same form the site served, with rating value "1". The site then
    // records the order, the value, the content bytes unchanged and the item count (2).
    EXPECT_TRUE(post(form.parentTradeId, test::expectedRatingBody(form, "1", content)));
    const auto ratings = marketplace->site().ratings();
    ASSERT_EQ(ratings.size(), 1u);
    EXPECT_EQ(ratings[0].orderId, order.orderId);
    EXPECT_EQ(ratings[0].rateValue, "1");
    EXPECT_EQ(ratings[0].rateContent, content);
    EXPECT_EQ(ratings[0].items, 2);
    // A second post with the identical body is refused, so an order takes one rating only.
    EXPECT_FALSE(post(form.parentTradeId, test::expectedRatingBody(form, "1", content)))
        << "rated once only";
}

// Each case changes one thing in an otherwise exact body: the token, the rating value, the
// encoding of one title, a trailing separator, or a missing item. The site must refuse each of
// them.
TEST_F(SimulatedMarketplace, RefusesARatingThatDiffersFromTheForm) {
    struct Case {
        const char* name;
        std::function<std::string(const marketsim::RateFormFields&)> body;
    };
    const Case cases[] = {
        {"another token",
         [](auto form) {
             form.tbToken = "forged";
             return test::expectedRatingBody(form, "1", "x");
         }},
        {"a rating value of 2", [](auto form) { return test::expectedRatingBody(form, "2", "x"); }},
        {"the title unencoded",
         [](auto form) {
             std::string body = test::expectedRatingBody(form, "1", "x");
             const std::string encoded = encodeFormValue(form.items[0].auctionTitle);
             // Swaps the encoded first title back to its raw form in place, leaving every other
             // field as the form expects.
             return body.replace(body.find(encoded), encoded.size(), form.items[0].auctionTitle);
         }},
        {"a trailing &", [](auto form) { return test::expectedRatingBody(form, "1", "x") + "&"; }},
        {"the first item left out",
         [](auto form) {
             form.items.erase(form.items.begin());
             return test::expectedRatingBody(form, "1", "x");
         }},
    };
    const auto form = servedForm(orders[2]);  // three items
    for (const Case& c : cases) {
        EXPECT_FALSE(post(form.parentTradeId, c.body(form))) << c.name;
    }
    // None of the refused posts left a rating behind.
    EXPECT_TRUE(marketplace->site().ratings().empty());
    // A correct body with value "-1" and empty content is still accepted after five refusals.
    // Refused posts therefore do not close the form.
    EXPECT_TRUE(post(form.parentTradeId, test::expectedRatingBody(form, "-1", "")))
        << "the form is still open";
}

TEST_F(SimulatedMarketplace, AsksForAVerificationCodeAndLetsTheSellerThrough) {
    // With verificationOnRequest set to 2, the first detail request is answered and the second
    // gets an empty body.
    marketplace->site().configure([](marketsim::Scenario& s) { s.verificationOnRequest = 2; });
    const std::string detail =
        "/trade/detail/trade_order_detail.htm?biz_order_id=" + orders[0].orderId;
    EXPECT_FALSE(exchange("get", https(hosts.buyerTradeHost, detail)).empty());
    EXPECT_TRUE(exchange("get", https(hosts.buyerTradeHost, detail)).empty())
        << "the second data request";

    const std::string trade =
        exchange("get", https(hosts.tradeHost, "/trade/itemlist/list_sold_items.htm"));
    EXPECT_NE(trade.find("J_CheckForm"), std::string::npos)
        << "the trade page sends to the verification";
    // The site's verification page is fetched from the security host. requestsTo reads back which
    // host received that request.
    EXPECT_EQ(requestsTo("/query.htm").back().hostName(), "sec.market.localhost");

    // Posting the check code clears the pending verification. The request that follows goes to the
    // archive host's item detail, and later detail requests are answered normally again.
    const std::string after =
        exchange("POST", https(hosts.securityHost, "/query.htm"),
                 {{"Content-Type", "application/x-www-form-urlencoded"}}, "checkCode=8421");
    EXPECT_EQ(requestsTo("/trade/detail/trade_item_detail.htm").back().hostName(),
              "tradearchive.market.localhost");
    EXPECT_FALSE(marketplace->site().verificationPending());
    EXPECT_FALSE(exchange("get", https(hosts.buyerTradeHost, detail)).empty());
}

// The simulator alone on the wire, through a libcurl handle of the test's
// own rather than the program's client: what each fault puts before a client.
class SimulatedMarketplaceOnTheWire : public testing::Test {
protected:
    // 1 << 20 = 1,048,576 bytes, the default read limit.
    static constexpr std::size_t mebibyte = std::size_t{1} << 20;

    // The host is a pointer to a member of MarketplaceHosts, so a Call can name its host before
    // start() has filled `hosts`. A null pointer is passed only with the fetch that takes an
    // explicit origin.
    struct Call {
        std::string method;
        std::string MarketplaceHosts::*host;
        std::string target;
        std::string body;
    };

    // What the client saw. The body is read up to a limit, counted inflated
    // when it is gzip, so that an endless or inflating body ends.
    struct Seen {
        CURLcode error = CURLE_OK;
        long status = 0;
        std::vector<std::pair<std::string, std::string>> headers;  // as sent
        std::string body;                                          // as sent, up to the limit
        std::size_t bodyBytes = 0;                                 // inflated when the body is gzip

        // Names match without regard to case, and the first match wins. A missing header gives "",
        // which the tests compare against "" for headers that must be absent.
        std::string header(const std::string& name) const {
            for (const auto& [key, value] : headers) {
                if (strcasecmp(key.c_str(), name.c_str()) == 0)
                    return value;
            }
            return {};
        }
    };

    // Replaces any earlier marketplace and takes its host names, with their ports, for later
    // fetches.
    void start(marketsim::Scenario scenario = marketsim::Scenario()) {
        marketplace = std::make_unique<marketsim::Marketplace>(std::move(scenario));
        ASSERT_TRUE(marketplace->start()) << "the simulated marketplace did not start";
        hosts = marketplace->hosts();
    }

    // One exchange with "scheme://name:port": the name goes to loopback, the
    // server's certificate is checked against the test authority, and no
    // redirect is followed. The whole exchange may last `timeLimit`.
    Seen fetch(const std::string& origin, const Call& call, std::size_t limit = mebibyte,
               std::chrono::milliseconds timeLimit = std::chrono::seconds(30)) {
        // This state is shared with the write callback through CURLOPT_WRITEDATA. The inflater is
        // set up only once the first body bytes arrive.
        struct Reading {
            Seen seen;
            std::size_t limit;
            z_stream inflater{};
            bool inflating = false;
        } reading{{}, limit};
        const std::size_t nameStart = origin.find("://") + 3;
        const std::string nameAndPort = origin.substr(nameStart);
        curl_slist* resolve = curl_slist_append(nullptr, (nameAndPort + ":127.0.0.1").c_str());
        // An empty "Expect:" stops libcurl from sending Expect: 100-continue with POST bodies, so
        // a post goes out in one exchange.
        curl_slist* headers = curl_slist_append(nullptr, "Expect:");
        // Only after logIn() is the session cookie sent, on every later request.
        if (!cookie.empty())
            headers = curl_slist_append(headers, ("Cookie: " + cookie).c_str());
        const std::string address = origin + call.target;
        const std::string caFile = marketplace->caFile();

        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
        curl_easy_setopt(handle, CURLOPT_RESOLVE, resolve);
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
        // Lets the time limit work without signals, as libcurl needs when other threads are
        // running.
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeLimit.count()));
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        if (call.method == "POST") {
            // libcurl does not copy POSTFIELDS. call.body lives through curl_easy_perform because
            // `call` is held by reference for the whole function.
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, call.body.c_str());
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body.size()));
        }
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &reading.seen);
        curl_easy_setopt(
            handle, CURLOPT_HEADERFUNCTION, +[](char* data, size_t, size_t size, void* out) {
                const std::string line(data, size);
                const std::size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string value = line.substr(colon + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    value.erase(value.find_last_not_of("\r\n") + 1);
                    static_cast<Seen*>(out)->headers.emplace_back(line.substr(0, colon), value);
                }
                return size;
            });
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reading);
        curl_easy_setopt(
            handle, CURLOPT_WRITEFUNCTION, +[](char* data, size_t, size_t size, void* out) {
                // No accept-encoding is set, so libcurl hands over the body as sent, and gzip
                // bytes arrive still compressed.
                auto& r = *static_cast<Reading*>(out);
                if (r.seen.body.empty()) {
                    // On the first piece of body, gzip decoding starts if the answer says gzip. 15
                    // + 16 window bits make zlib expect a gzip wrapper.
                    r.inflating = r.seen.header("Content-Encoding") == "gzip" &&
                                  inflateInit2(&r.inflater, 15 + 16) == Z_OK;
                }
                // The kept body stops at `limit`, while counting goes on past it.
                if (r.seen.body.size() < r.limit)
                    r.seen.body.append(data, std::min(size, r.limit - r.seen.body.size()));
                // For a plain body the raw bytes are counted. Returning 0 once the count passes
                // the limit makes libcurl stop with CURLE_WRITE_ERROR. With a 20 MiB limit, an
                // endless body ends just past 20,971,520 counted bytes.
                if (!r.inflating) {
                    r.seen.bodyBytes += size;
                    return r.seen.bodyBytes <= r.limit ? size : 0;
                }
                // Inflates this piece in 64 KiB steps and counts the output, which is discarded.
                // It stops when the input is used up, zlib reports anything but Z_OK, or the count
                // passes the limit.
                r.inflater.next_in = reinterpret_cast<Bytef*>(data);
                r.inflater.avail_in = static_cast<uInt>(size);
                char inflated[64 * 1024];
                int result = Z_OK;
                while (result == Z_OK && r.inflater.avail_in > 0 && r.seen.bodyBytes <= r.limit) {
                    r.inflater.next_out = reinterpret_cast<Bytef*>(inflated);
                    r.inflater.avail_out = sizeof inflated;
                    result = inflate(&r.inflater, Z_NO_FLUSH);
                    r.seen.bodyBytes += sizeof inflated - r.inflater.avail_out;
                }
                // A finished stream is fine. A zlib error, or more than `limit` inflated bytes,
                // aborts the transfer. A gzip bomb read up to 17 MiB ends there with a write
                // error.
                const bool more =
                    (result == Z_OK || result == Z_STREAM_END) && r.seen.bodyBytes <= r.limit;
                return more ? size : 0;
            });
        reading.seen.error = curl_easy_perform(handle);
        // The status stays 0 when no answer arrived, as on a timeout or a reset.
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reading.seen.status);
        curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
        curl_slist_free_all(resolve);
        // inflateEnd is called only when inflateInit2 succeeded.
        if (reading.inflating)
            inflateEnd(&reading.inflater);
        return reading.seen;
    }

    Seen fetch(const Call& call, std::size_t limit = mebibyte,
               std::chrono::milliseconds timeLimit = std::chrono::seconds(30)) {
        // The origin is built from the started marketplace's host through the Call's member
        // pointer. That host already carries its port.
        return fetch("https://" + hosts.*call.host, call, limit, timeLimit);
    }

    // Logs in with the demo account and keeps the session's cookies.
    void logIn() {
        // Clears any earlier session, then posts the demo account's name and password.
        const marketsim::Account account;
        cookie.clear();
        const Seen answer =
            fetch({"POST", &MarketplaceHosts::loginHost, "/member/login.jhtml",
                   "TPL_username=" + account.loginName + "&TPL_password=" + account.password});
        // A successful login answers with a redirect and sets the cookies.
        ASSERT_EQ(answer.status, 302);
        // Keeps only "name=value" from each Set-Cookie, joined by "; ". "_tb_sess=abc; Path=/"
        // becomes "_tb_sess=abc".
        for (const auto& [name, value] : answer.headers) {
            if (strcasecmp(name.c_str(), "Set-Cookie") == 0)
                cookie += (cookie.empty() ? "" : "; ") + value.substr(0, value.find(';'));
        }
        ASSERT_NE(cookie.find("_tb_sess="), std::string::npos);
    }

    // The rating post the form served for `order` calls for.
    Call ratingPost(const marketsim::SeedOrder& order) {
        // The form is fetched first, so the site has served it before the post. In the fault test
        // this fetch comes before the fault is configured.
        const Call form{"GET", &MarketplaceHosts::rateHost,
                        "/remarkBuyer.jhtml?tradeID=" + order.orderId, ""};
        EXPECT_EQ(fetch(form).status, 200);
        auto fields = marketsim::sampleRateForm(order.orderId, order.items);
        fields.buyerNick = order.buyerNick;
        fields.sellerNick = marketsim::Account().accountName;
        // The post carries rating value "1" and GBK content, and goes to the same host and target
        // as the form.
        return {"POST", &MarketplaceHosts::rateHost, "/remarkBuyer.jhtml?tradeID=" + order.orderId,
                test::expectedRatingBody(fields, "1", test::gbk("好评"))};
    }

    // The order ids of the first page of the unrated sold orders, in the
    // order the page lists them.
    std::vector<std::string> listedOrders() {
        // Only the first page, so at most 15 orders.
        const Seen seen =
            fetch({"POST", &MarketplaceHosts::tradeHost, "/trade/itemlist/list_sold_items.htm",
                   "pageNum=1&sellerNumID=2208812345&commentStatus=I_HAS_NOT_COMMENT"});
        EXPECT_EQ(seen.status, 200);
        std::vector<std::string> ids;
        // Each order's fragment opens with its id, then its order info.
        const std::string opening = "{\"id\":\"";
        const std::string next = "\",\"orderInfo\"";
        // A match counts only when the closing quote is followed directly by the order info, so
        // other "id" fields in the data are skipped. In {"id":"3200000000000003","orderInfo" the
        // id is 3200000000000003.
        for (std::size_t at = seen.body.find(opening); at != std::string::npos;
             at = seen.body.find(opening, at + 1)) {
            const std::size_t start = at + opening.size();
            const std::size_t end = seen.body.find('"', start);
            if (end != std::string::npos && seen.body.compare(end, next.size(), next) == 0)
                ids.push_back(seen.body.substr(start, end - start));
        }
        return ids;
    }

    // Each test case creates and destroys its own marketplace through start() and reset().
    std::unique_ptr<marketsim::Marketplace> marketplace;
    MarketplaceHosts hosts;
    std::string cookie;
};

// Each case gets a fresh marketplace and login. Only then does it set a single fault on the call's
// endpoint, so the login and the form fetch are never faulted.
TEST_F(SimulatedMarketplaceOnTheWire, PutsEachFaultBeforeTheClient) {
    using marketsim::FaultKind;
    const auto order = marketsim::Scenario::sampleOrders(1).front();
    const Call homePage{"GET", &MarketplaceHosts::homeHost, "/my_taobao.htm", ""};
    const Call soldItems{"GET", &MarketplaceHosts::tradeHost,
                         "/trade/itemlist/list_sold_items.htm?tab=1", ""};
    const Call rateDetail{"GET", &MarketplaceHosts::rateHost,
                          "/RateDetailSeller.htm?parentTradeId=" + order.orderId, ""};
    struct Case {
        const char* name;
        FaultKind kind;
        // With no call given, the case uses ratingPost(order), which fetches the form before the
        // fault is set.
        std::optional<Call> call = std::nullopt;  // none for the rating post of `order`
        double dripSeconds = 1;
        std::chrono::milliseconds timeLimit = std::chrono::seconds(30);
        std::size_t readUpTo = mebibyte;
        CURLcode error = CURLE_OK;
        long status = 200;
        // "{tls}" and "{http}" stand for the marketplace's ports.
        std::string location = "";
        long followedStatus = 0;  // of the request to `location`
        std::string contentEncoding = "";
        std::string transferEncoding = "";
        // Checked only when nonzero: the counted body must exceed it.
        std::size_t moreThan = 0;  // bytes of body, inflated
        bool normalPage = false;   // the body as without the fault
        std::size_t ratingsTaken = 0;
    };
    const Case cases[] = {
        // A page of some hundred bytes cannot come in two seconds at one a second.
        {.name = "a drip read with a time limit",
         .kind = FaultKind::slowDrip,
         .call = rateDetail,
         .timeLimit = std::chrono::seconds(2),
         .error = CURLE_OPERATION_TIMEDOUT,
         .status = 0},
        {.name = "a quick drip",
         .kind = FaultKind::slowDrip,
         .call = rateDetail,
         .dripSeconds = 0.001,
         .normalPage = true},
        {.name = "an endless body",
         .kind = FaultKind::endlessBody,
         .call = homePage,
         .readUpTo = 20 * mebibyte,
         .error = CURLE_WRITE_ERROR,
         .transferEncoding = "chunked",
         .moreThan = 20 * mebibyte},
        {.name = "an endless body for a rating post, which is not relayed",
         .kind = FaultKind::endlessBody,
         .error = CURLE_WRITE_ERROR,
         .transferEncoding = "chunked",
         .moreThan = mebibyte,
         .ratingsTaken = 0},
        {.name = "a gzip bomb",
         .kind = FaultKind::gzipBomb,
         .call = soldItems,
         .readUpTo = 17 * mebibyte,
         .error = CURLE_WRITE_ERROR,
         .contentEncoding = "gzip",
         .moreThan = 16 * mebibyte},
        {.name = "a redirect to the login page",
         .kind = FaultKind::redirectToLogin,
         .call = homePage,
         .status = 302,
         .location = "https://login.market.localhost:{tls}/member/login.jhtml?redirectURL="
                     "https%3A%2F%2Fi.market.localhost%3A{tls}%2Fmy_taobao.htm",
         .followedStatus = 200},
        {.name = "a redirect out of the marketplace",
         .kind = FaultKind::redirectElsewhere,
         .call = soldItems,
         .status = 302,
         .location = "https://elsewhere.localhost:{tls}/trade/itemlist/list_sold_items.htm?tab=1",
         .followedStatus = 404},
        {.name = "a redirect to plain http",
         .kind = FaultKind::redirectToHttp,
         .call = rateDetail,
         .status = 302,
         .location = "http://rate.market.localhost:{http}/RateDetailSeller.htm?parentTradeId=" +
                     order.orderId,
         .followedStatus = 200},
        {.name = "a rating taken, then a reset",
         .kind = FaultKind::takeThenReset,
         .error = CURLE_RECV_ERROR,
         .status = 0,
         .ratingsTaken = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marketsim::Scenario scenario;
        scenario.orders = {order};
        scenario.dripSeconds = c.dripSeconds;
        start(scenario);
        logIn();
        // The endpoint is looked up from the method, the host name without its port, and the path
        // without its query.
        const Call call = c.call ? *c.call : ratingPost(order);
        const std::string host = hosts.*call.host;
        // Only the first request of the endpoint meets the fault; the next is
        // answered as usual.
        marketplace->site().configure([&](marketsim::Scenario& s) {
            s.faults = {{marketsim::endpointOf(call.method, host.substr(0, host.find(':')),
                                               call.target.substr(0, call.target.find('?'))),
                         c.kind, 1}};
        });

        const Seen seen = fetch(call, c.readUpTo, c.timeLimit);
        EXPECT_EQ(seen.error, c.error) << curl_easy_strerror(seen.error);
        EXPECT_EQ(seen.status, c.status);
        // Every placeholder is replaced, including both {tls} in the login redirect, which appear
        // once in the host and once encoded in redirectURL.
        std::string location = c.location;
        for (const auto& [mark, port] :
             {std::pair{std::string("{tls}"), marketplace->port()},
              std::pair{std::string("{http}"), marketplace->httpPort()}}) {
            for (std::size_t at; (at = location.find(mark)) != std::string::npos;)
                location.replace(at, mark.size(), std::to_string(port));
        }
        // Cases without a redirect expect "", which also matches an absent Location header.
        EXPECT_EQ(seen.header("Location"), location);
        EXPECT_EQ(seen.header("Content-Encoding"), c.contentEncoding);
        EXPECT_EQ(seen.header("Transfer-Encoding"), c.transferEncoding);
        // Only a full answer is required to be GBK HTML.
        if (c.status == 200) {
            EXPECT_EQ(seen.header("Content-Type"), "text/html; charset=GBK");
        }
        if (c.moreThan > 0) {
            EXPECT_GT(seen.bodyBytes, c.moreThan);
        }
        if (c.normalPage) {
            // The quick drip must deliver the same bytes as an unfaulted second fetch, which the
            // single-request fault leaves normal.
            const Seen normal = fetch(call);
            ASSERT_EQ(normal.status, 200);
            EXPECT_FALSE(normal.body.empty());
            EXPECT_EQ(seen.body, normal.body);
        }
        if (c.followedStatus != 0) {
            // Splits the redirect into origin and path and follows it by hand, since no redirect
            // is followed automatically. Any host it names still resolves to loopback.
            const std::size_t pathStart = location.find('/', location.find("://") + 3);
            const Seen followed = fetch(location.substr(0, pathStart),
                                        {"GET", nullptr, location.substr(pathStart), ""});
            EXPECT_EQ(followed.error, CURLE_OK) << curl_easy_strerror(followed.error);
            EXPECT_EQ(followed.status, c.followedStatus);
            // The last logged request must rebuild exactly the address the redirect named, scheme
            // and port included.
            const auto logged = marketplace->log().requests().back();
            EXPECT_EQ(logged.scheme + "://" + logged.host + logged.target, location)
                << "the marketplace received the request the redirect named";
        }
        // Only the take-then-reset case leaves a rating. An endless body for a rating post leaves
        // none.
        EXPECT_EQ(marketplace->site().ratings().size(), c.ratingsTaken);
        // Destroys this case's marketplace before the next case builds its own.
        marketplace.reset();
    }
}

// A rule with no numbers covers every request, one number covers that request alone, and two
// numbers cover that range. An end before the start covers only the start.
TEST_F(SimulatedMarketplaceOnTheWire, AppliesARuleThroughItsRangeOfRequests) {
    using marketsim::Endpoint;
    using marketsim::FaultKind;
    struct Case {
        const char* name;
        std::vector<marketsim::FaultRule> rules;
        // One mark per request: '.' the page, 'E' a server error, '0' an empty body.
        std::string seen;
    };
    // In "the first rule that applies", request 2 matches both rules and gets the first rule's
    // server error.
    const Case cases[] = {
        {"every request", {{Endpoint::loginPage, FaultKind::serverError}}, "EEEEEE"},
        {"the third alone", {{Endpoint::loginPage, FaultKind::serverError, 3}}, "..E..."},
        {"the second through the fourth",
         {{Endpoint::loginPage, FaultKind::serverError, 2, 4}},
         ".EEE.."},
        {"a range of one", {{Endpoint::loginPage, FaultKind::serverError, 5, 5}}, "....E."},
        {"an end before the start",
         {{Endpoint::loginPage, FaultKind::serverError, 4, 2}},
         "...E.."},
        {"the first rule that applies",
         {{Endpoint::loginPage, FaultKind::serverError, 1, 2},
          {Endpoint::loginPage, FaultKind::emptyBody, 2, 4}},
         "EE00.."},
        {"another endpoint's range",
         {{Endpoint::homePage, FaultKind::serverError, 1, 6}},
         "......"},
    };
    // No login is needed; the login page is fetched once per expected mark.
    const Call loginPage{"GET", &MarketplaceHosts::loginHost, "/member/login.jhtml", ""};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marketsim::Scenario scenario;
        scenario.faults = c.rules;
        start(scenario);
        std::string marks;
        for (std::size_t i = 0; i < c.seen.size(); ++i) {
            const Seen seen = fetch(loginPage);
            // Any status other than 500 or 200 shows as '?', so an unexpected status fails the
            // comparison instead of passing as a page.
            marks += seen.status == 500   ? 'E'
                     : seen.status != 200 ? '?'
                     : seen.body.empty()  ? '0'
                                          : '.';
        }
        EXPECT_EQ(marks, c.seen);
        marketplace.reset();
    }
}

TEST_F(SimulatedMarketplaceOnTheWire, ListsTheSoldOrdersNewestDealFirst) {
    const LocalTime seeded = localTimeOf(2024, 5, 10, 12);
    // Shared with the scenario's "now", which may outlive this body.
    const auto clock = std::make_shared<std::atomic<std::int64_t>>(seeded.secondsSinceEpoch);
    const auto fixed = [&](std::int64_t secondsBefore, const char* id) {
        marketsim::SeedOrder order;
        order.orderId = id;
        // The nick takes the id's last two digits, and so does the listing check.
        order.buyerNick = "nick" + std::string(id).substr(14);
        // dealSecondsAgo stays at its default of three days, which a list by
        // that count alone would go by.
        order.dealTime = LocalTime{seeded.secondsSinceEpoch - secondsBefore};
        return order;
    };
    // These deals are dated back from the site's current "now", so they move when the clock does.
    const auto relative = [](std::int64_t secondsAgo, const char* id) {
        marketsim::SeedOrder order;
        order.orderId = id;
        order.buyerNick = "nick" + std::string(id).substr(14);
        order.dealSecondsAgo = secondsAgo;
        return order;
    };
    constexpr std::int64_t hour = 3600;
    constexpr std::int64_t day = 24 * hour;
    marketsim::Scenario scenario;
    // At the seeded time the ages are 3 h for 03, 1 day for 02, 2 days for 01, 5 days for 04 and
    // 10 days for 05, giving 03, 02, 01, 04, 05.
    scenario.orders = {fixed(2 * day, "3200000000000001"), relative(day, "3200000000000002"),
                       fixed(3 * hour, "3200000000000003"), relative(5 * day, "3200000000000004"),
                       fixed(10 * day, "3200000000000005")};
    scenario.now = [clock] { return LocalTime{clock->load()}; };
    const marketsim::SeedOrder newest = scenario.orders[2];
    start(scenario);
    logIn();

    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> listed;  // the orders' last digits, in list order
    };
    const Step steps[] = {
        {"as seeded", [] {}, {"03", "02", "01", "04", "05"}},
        {"with the newest rated",
         [&] {
             // The rated order drops off the unrated list.
             const Seen seen = fetch(ratingPost(newest));
             ASSERT_EQ(marketplace->site().ratingCount(), 1u) << seen.body;
         },
         {"02", "01", "04", "05"}},
        // The deals dated back from "now" move with it past the fixed ones.
        {"four days on", [&] { *clock += 4 * day; }, {"02", "04", "01", "05"}},
        {"with a new order",
         [&] {
             // An order added to the running site 60 s before "now" lists first.
             marketplace->site().configure([&](marketsim::Scenario& s) {
                 s.orders.push_back(relative(60, "3200000000000006"));
             });
         },
         {"06", "02", "04", "01", "05"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        std::vector<std::string> listed;
        for (const std::string& id : listedOrders())
            listed.push_back(id.substr(14));
        EXPECT_EQ(listed, step.listed);
    }
    // Across all steps the site took exactly one rating, for the newest order, and ratingsFrom(1)
    // returns nothing.
    const auto taken = marketplace->site().ratingsFrom(0);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].orderId, newest.orderId);
    EXPECT_TRUE(marketplace->site().ratingsFrom(1).empty());
}

}  // namespace
}  // namespace tesmira
