/*
 * Drives httpExchange and HttpRequest against the simulated marketplace server, whose log records
 * each request's method, target, host, headers, cookies, body and connection. The fixture sets up
 * the server and the shared cookie store, logs in, and runs one exchange to its end; requestsTo
 * reads the log by path. The tests cover what goes on the wire for GETs and posts, and how cookies
 * pass between answers, the store and panes. They also cover decoding, failures and limits, each
 * failure giving empty bytes and a recorded ExchangeEnd, plus connection reuse and which redirects
 * are followed.
 */
#include "net/http_exchange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "net/request_headers.h"
#include "support/gbk_text.h"
#include "support/marketplace_fixture.h"
#include "support/test_cookie.h"

namespace tesmira {
namespace {

using test::MarketplaceTest;

// Keeps the header names in the order the server logged them, repeats included, so callers can
// check both order and count.
std::vector<std::string> headerNames(const marketsim::LoggedRequest& logged) {
    std::vector<std::string> names;
    for (const auto& [name, value] : logged.headers)
        names.push_back(name);
    return names;
}

class HttpExchange : public MarketplaceTest {};

TEST_F(HttpExchange, AGetSendsNoBodyAndNoHeaderOfTheProgramsOwn) {
    startMarketplace();
    logIn();
    // The method is given in lower case, yet the log shows a GET.
    const std::string page = exchange("get", https(hosts.homeHost, "/my_taobao.htm"));
    EXPECT_NE(page.find("J_UserId"), std::string::npos);

    const auto logged = requestsTo("/my_taobao.htm").back();
    EXPECT_EQ(logged.method, "GET");
    EXPECT_EQ(logged.body, "");
    // A GET carries neither body header.
    EXPECT_EQ(logged.header("Content-Length"), "");
    EXPECT_EQ(logged.header("Content-Type"), "");
    EXPECT_EQ(logged.header("User-Agent"), test::paneUserAgent) << "the pane's user agent";
    EXPECT_EQ(logged.host, hosts.homeHost);
}

TEST_F(HttpExchange, TheSoldOrdersQuerySetsOnlyItsContentType) {
    startMarketplace();
    logIn();
    const std::string body = "pageNum=1&sellerNumID=2208812345&commentStatus=I_HAS_NOT_COMMENT";
    exchange("POST",
             https(hosts.tradeHost,
                   "/trade/itemlist/list_sold_items.htm?commentStatus=I_HAS_NOT_COMMENT"),
             soldOrdersQueryHeaders(), body);
    const auto logged = requestsTo("/trade/itemlist/list_sold_items.htm").back();
    EXPECT_EQ(logged.method, "POST");
    EXPECT_EQ(logged.target, "/trade/itemlist/list_sold_items.htm?commentStatus=I_HAS_NOT_COMMENT");
    EXPECT_EQ(logged.body, body);
    EXPECT_EQ(logged.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(logged.header("Content-Length"), std::to_string(body.size()));
}

// The rating post's nine headers go out in their order, each once, with a
// Content-Length that is the byte length of the body actually sent.
TEST_F(HttpExchange, TheRatingPostSendsItsNineHeadersAndItsBodyByteForByte) {
    startMarketplace();
    logIn();
    // The bodies cover an empty one, a single byte, GBK text, more than 5000 bytes ending in a
    // two-byte character, and an embedded zero byte. A length taken from a C string would cut that
    // last one short.
    const std::vector<std::string> bodies = {
        "",
        "a",
        "_tb_token_=x&buyerNick=" + test::gbk("快乐的小猫咪") + "&rates=1",
        std::string(5000, 'z') + "\xBA\xC3",
        std::string("zero\0byte", 9),
    };
    for (const std::string& body : bodies) {
        // The header list is built from the rating host and the body's length, and each pass gets
        // its own.
        const auto headers = ratingPostHeaders(hosts.rateHost, body.size());
        exchange("POST", https(hosts.rateHost, "/remarkBuyer.jhtml?tradeID=1"), headers, body);
        const auto logged = requestsTo("/remarkBuyer.jhtml").back();
        EXPECT_EQ(logged.body, body);

        std::vector<std::string> names = headerNames(logged);
        // The set is smaller than the list whenever a name was sent more than once.
        std::set<std::string> distinct(names.begin(), names.end());
        EXPECT_EQ(distinct.size(), names.size()) << "a header went out twice";
        std::vector<std::string> ours;
        // Keeps, in wire order, only the logged names found in the built list, so headers libcurl
        // adds on its own are ignored.
        for (const std::string& name : names) {
            for (const HttpHeader& header : headers) {
                if (header.name == name)
                    ours.push_back(name);
            }
        }
        // HTTP puts Host right after the request line, and libcurl does so
        // with a Host of the caller's too; the other eight keep their order.
        std::vector<std::string> expected = {"Host"};
        for (const HttpHeader& header : headers) {
            if (header.name != "Host")
                expected.push_back(header.name);
        }
        EXPECT_EQ(ours, expected) << "the nine headers, in their order";
        // Each built header reaches the server with its value unchanged.
        for (const HttpHeader& header : headers) {
            EXPECT_EQ(logged.header(header.name), header.value) << header.name;
        }
        EXPECT_EQ(logged.header("Content-Length"), std::to_string(body.size()));
    }
}

TEST_F(HttpExchange, TheLoginCookiesGoOutWithTheNextExchangeToAnotherHost) {
    startMarketplace();
    logIn();
    // A host the login never spoke to, reached after the login cookies were stored.
    exchange("get",
             https(hosts.buyerTradeHost, "/trade/detail/trade_order_detail.htm?biz_order_id=1"));
    const auto logged = requestsTo("/trade/detail/trade_order_detail.htm").back();
    std::set<std::string> names;
    for (const auto& [name, value] : logged.cookies)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"_tb_sess", "tracknick"}))
        << "the domain cookies go, the login host's own cookie stays there";
}

TEST_F(HttpExchange, CookiesSetByAnAnswerReachTheStoresObserver) {
    std::vector<std::pair<Cookie, bool>> events;
    // The observer is set before the marketplace starts, so every cookie the login sets is seen.
    cookies.setObserver(
        [&](const Cookie& cookie, bool added) { events.emplace_back(cookie, added); });
    startMarketplace();
    logIn();
    // The login sets exactly three cookies, each as an addition.
    ASSERT_EQ(events.size(), 3u);
    std::map<std::string, Cookie> added;
    for (const auto& [cookie, isAdded] : events) {
        EXPECT_TRUE(isAdded);
        added[cookie.name] = cookie;
    }
    // The session cookie is domain-wide, secure and HTTP-only. lgc stays host-only on the login
    // host.
    EXPECT_TRUE(added.at("_tb_sess").httpOnly);
    EXPECT_TRUE(added.at("_tb_sess").secure);
    EXPECT_FALSE(added.at("_tb_sess").hostOnly);
    EXPECT_EQ(added.at("_tb_sess").domain, "market.localhost");
    EXPECT_FALSE(added.at("tracknick").httpOnly);
    EXPECT_TRUE(added.at("lgc").hostOnly);
    EXPECT_EQ(added.at("lgc").domain, "login.market.localhost");

    events.clear();
    // An answer that sets no cookie must raise no event at all.
    exchange("get", https(hosts.homeHost, "/my_taobao.htm"));
    EXPECT_TRUE(events.empty()) << "an answer that sets nothing changes nothing";
}

// The windows wait for an answer on another thread while the panes go on
// setting cookies in the store: the exchange gives back only what its
// answers changed, and leaves the panes' changes as they are.
TEST_F(HttpExchange, CookiesThePanesChangeWhileAnAnswerIsAwaitedStay) {
    bool paneActs = false;
    HttpRequestOptions options;
    // The hook is given the blocking wait and the suspended exchange. Here the wait runs inline,
    // and once paneActs is set, the store is changed before the exchange resumes, as a pane would
    // change it between request and answer.
    options.waitElsewhere = [&](std::function<void()> wait, std::coroutine_handle<> exchange) {
        wait();
        // The login runs while paneActs is false, so its cookies arrive untouched.
        if (!paneActs) {
            exchange.resume();
            return;
        }
        Cookie added = test::testCookie("paneOnly", "market.localhost", false);
        cookies.put(added);
        // A copy of the stored tracknick, so that putting it back with a new value is a change.
        Cookie changed = *std::find_if(cookies.cookies().begin(), cookies.cookies().end(),
                                       [](const Cookie& c) { return c.name == "tracknick"; });
        changed.value = "set-by-the-pane";
        cookies.put(changed);
        // A freshly built cookie with lgc's name, domain and host-only flag removes the stored
        // lgc.
        cookies.remove(test::testCookie("lgc", "login.market.localhost", true));
        exchange.resume();
    };
    startMarketplace(marketsim::Scenario(), options);
    logIn();
    paneActs = true;
    exchange("POST",
             https(hosts.tradeHost,
                   "/trade/itemlist/list_sold_items.htm?commentStatus=I_HAS_NOT_COMMENT"),
             soldOrdersQueryHeaders(), "pageNum=2&sellerNumID=2208812345");
    std::map<std::string, std::string> held;
    for (const Cookie& cookie : cookies.cookies())
        held[cookie.name] = cookie.value;
    // lgc stays removed and the pane's cookie and value stay. lastSoldPage, set by the answer, is
    // still taken in.
    EXPECT_EQ(held.count("lgc"), 0u);
    EXPECT_EQ(held["paneOnly"], "v");
    EXPECT_EQ(held["tracknick"], "set-by-the-pane");
    EXPECT_EQ(held["lastSoldPage"], "2") << "what the answer set comes in all the same";
    EXPECT_EQ(held.count("_tb_sess"), 1u);
}

TEST_F(HttpExchange, CompressedAnswersArriveDecoded) {
    std::string plain;
    // Each pass starts a fresh marketplace that serves the login page uncompressed, gzip or
    // deflate. The first pass keeps the plain page to compare the decoded ones with.
    for (const std::string compression : {"", "gzip", "deflate"}) {
        marketsim::Scenario scenario;
        scenario.compression = compression;
        startMarketplace(scenario);
        const std::string page = exchange("get", https(hosts.loginHost, "/member/login.jhtml"));
        EXPECT_NE(page.find("J_Quick2Static"), std::string::npos) << compression;
        if (compression.empty()) {
            plain = page;
        } else {
            EXPECT_EQ(page, plain) << compression;
        }
    }
}

TEST_F(HttpExchange, AnswersWithAnErrorStatusComeBackWithTheirBody) {
    marketsim::Scenario scenario;
    scenario.faults = {{marketsim::Endpoint::loginPage, marketsim::FaultKind::serverError}};
    startMarketplace(scenario);
    // The server-error page comes back as it was sent, with its status text in the body.
    const std::string page = exchange("get", https(hosts.loginHost, "/member/login.jhtml"));
    EXPECT_NE(page.find("500"), std::string::npos);
}

TEST_F(HttpExchange, EveryFailureGivesEmptyBytes) {
    struct Case {
        const char* name;
        marketsim::FaultKind fault;
    };
    // Each fault must give empty bytes: an empty body, a reset connection, or an answer stalled 4
    // seconds against a total limit of 1 second.
    for (const Case c : {Case{"empty body", marketsim::FaultKind::emptyBody},
                         Case{"connection reset", marketsim::FaultKind::reset},
                         Case{"stalled answer", marketsim::FaultKind::stall}}) {
        marketsim::Scenario scenario;
        scenario.faults = {{marketsim::Endpoint::loginPage, c.fault}};
        scenario.stallSeconds = 4;
        // A generous connect limit, so only the 1000 ms total limit can end the stalled case.
        startMarketplace(scenario, {.userAgent = "",
                                    .extraCaFile = "",
                                    .connectTimeoutMs = 15000,
                                    .totalTimeoutMs = 1000});
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(exchange("get", https(hosts.loginHost, "/member/login.jhtml")), "") << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4))
            << c.name << ": the time-out ends the exchange, not the answer";
        // The avatar endpoint has no fault, so it shows the request object recovers.
        EXPECT_FALSE(
            exchange("get", https(hosts.avatarHost, "/avatar/getAvatar.do?userId=1")).empty())
            << c.name << ": the next exchange works again";
    }
}

TEST_F(HttpExchange, AnUnreachableHostOrAnUntrustedCertificateGivesEmptyBytes) {
    startMarketplace();
    const int port = marketplace->port();
    // The port is kept and the server stopped, so the address points at a closed port.
    marketplace->stop();
    EXPECT_EQ(
        exchange("get", "https://i.market.localhost:" + std::to_string(port) + "/my_taobao.htm"),
        "");
    // With a null request object the task ends at its first start, without suspending, and yields
    // empty bytes.
    Task<std::string> withoutObject = httpExchange(nullptr, "get", "https://i.market.localhost/");
    withoutObject.start();
    ASSERT_TRUE(withoutObject.done());
    EXPECT_EQ(withoutObject.result(), "") << "no request object";

    marketplace = std::make_unique<marketsim::Marketplace>();
    ASSERT_TRUE(marketplace->start());
    // No extra CA file leaves only the system's roots, which do not cover the simulated server's
    // certificate.
    HttpRequest untrusting(
        cookies, {.userAgent = test::paneUserAgent, .extraCaFile = ""});  // the system's roots only
    EXPECT_EQ(untrusting.exchangeNow(
                  "get", https(marketplace->hosts().loginHost, "/member/login.jhtml"), {}, {}),
              "");
    EXPECT_TRUE(marketplace->log().requests().empty())
        << "nothing was sent over the refused connection";
}

TEST_F(HttpExchange, OneConnectionPerHostServesAWholeRun) {
    startMarketplace();
    logIn();
    // Sixty exchanges to three hosts after the login, each of which must reuse the connection
    // already open to its host.
    for (int i = 0; i < 20; ++i) {
        exchange("get",
                 https(hosts.buyerTradeHost,
                       "/trade/detail/trade_order_detail.htm?biz_order_id=" + std::to_string(i)));
        exchange("get", https(hosts.rateHost, "/remarkBuyer.jhtml?tradeID=" + std::to_string(i)));
        exchange("get", https(hosts.homeHost, "/my_taobao.htm"));
    }
    for (const auto& [host, connections] : marketplace->log().connectionsPerHost()) {
        EXPECT_EQ(connections, 1) << host;
    }
    EXPECT_EQ(marketplace->log().connectionsPerHost().size(), 4u);  // login, home, buyertrade, rate
    // The request object's own count agrees with the server's.
    EXPECT_EQ(request->connectionsOpened(), 4);
}

// However the server misbehaves, an exchange ends within its time limit or
// its size limit, as a failure, and the next one works again.
TEST_F(HttpExchange, EveryExchangeEndsWithinItsLimitsWhateverTheServerDoes) {
    struct Case {
        const char* name;
        marketsim::FaultKind fault;
        long totalTimeoutMs;
        ExchangeEnd end;
    };
    // Each case pairs a fault with a total limit and the ExchangeEnd it must give. The stall and
    // the byte-at-a-time drip outlast 1 second, while the endless body and the gzip bomb must be
    // stopped by size within 60 seconds.
    const Case cases[] = {
        {"stalled answer", marketsim::FaultKind::stall, 1000, ExchangeEnd::noAnswer},
        {"a byte at a time", marketsim::FaultKind::slowDrip, 1000, ExchangeEnd::noAnswer},
        // A generous time limit, so that the size limit is what ends these.
        {"endless body", marketsim::FaultKind::endlessBody, 60000, ExchangeEnd::tooLarge},
        {"gzip bomb", marketsim::FaultKind::gzipBomb, 60000, ExchangeEnd::tooLarge},
    };
    for (const Case& c : cases) {
        marketsim::Scenario scenario;
        scenario.faults = {{marketsim::Endpoint::loginPage, c.fault}};
        scenario.stallSeconds = 30;
        scenario.dripSeconds = 0.2;
        HttpRequestOptions options;
        options.totalTimeoutMs = c.totalTimeoutMs;
        startMarketplace(scenario, options);
        // Each failed case adds exactly one to the count of unanswered exchanges.
        const long unansweredBefore = request->unansweredExchanges();
        EXPECT_EQ(exchange("get", https(hosts.loginHost, "/member/login.jhtml")), "") << c.name;
        EXPECT_EQ(request->lastOutcome().end, c.end) << c.name;
        EXPECT_EQ(request->unansweredExchanges(), unansweredBefore + 1) << c.name;
        EXPECT_FALSE(
            exchange("get", https(hosts.avatarHost, "/avatar/getAvatar.do?userId=1")).empty())
            << c.name << ": the next exchange works again";
        // The following good exchange records answered, so lastOutcome describes only the latest
        // exchange.
        EXPECT_EQ(request->lastOutcome().end, ExchangeEnd::answered);
    }
}

TEST_F(HttpExchange, RedirectsLeadOnlyToTheMarketplacesOwnHttpsHosts) {
    struct Case {
        const char* name;
        marketsim::FaultKind fault;
        ExchangeEnd end;
    };
    // A redirect to the marketplace's own login page is followed, so the server logs two requests.
    // A redirect to another host, or down to http, is refused before anything is sent, which
    // leaves one request.
    for (const Case c :
         {Case{"to the login page", marketsim::FaultKind::redirectToLogin, ExchangeEnd::answered},
          Case{"to another host", marketsim::FaultKind::redirectElsewhere,
               ExchangeEnd::redirectRefused},
          Case{"down to http", marketsim::FaultKind::redirectToHttp,
               ExchangeEnd::redirectRefused}}) {
        marketsim::Scenario scenario;
        scenario.faults = {{marketsim::Endpoint::avatar, c.fault}};
        startMarketplace(scenario);
        const std::string answer =
            exchange("get", https(hosts.avatarHost, "/avatar/getAvatar.do?userId=1"));
        EXPECT_EQ(request->lastOutcome().end, c.end) << c.name;
        // Only a followed redirect yields the login page's marker.
        EXPECT_EQ(answer.find("J_Quick2Static") != std::string::npos,
                  c.end == ExchangeEnd::answered)
            << c.name;
        EXPECT_EQ(marketplace->log().requests().size(), c.end == ExchangeEnd::answered ? 2u : 1u)
            << c.name << ": nothing went where the redirect pointed";
        for (const auto& logged : marketplace->log().requests()) {
            EXPECT_EQ(logged.scheme, "https") << c.name;
        }
    }
}

// A rating post answered by a redirect to the login page: the page is fetched
// with a plain GET, without the post's body headers (a stale Content-Length
// would make the server wait for a body that never comes) and without the
// post's Host, which names the rating host.
TEST_F(HttpExchange, APostAnsweredByARedirectIsFollowedByAPlainGet) {
    marketsim::Scenario scenario;
    scenario.faults = {{marketsim::Endpoint::ratePost, marketsim::FaultKind::redirectToLogin}};
    startMarketplace(scenario);
    const std::string body = "_tb_token_=x&rates1=1";
    const std::string answer =
        exchange("POST", https(hosts.rateHost, "/remarkBuyer.jhtml?tradeID=1"),
                 ratingPostHeaders(hosts.rateHost, body.size()), body);
    EXPECT_NE(answer.find("J_Quick2Static"), std::string::npos);
    // finalAddress is where the redirects ended and must begin with the login host's https
    // address.
    EXPECT_EQ(request->lastOutcome().finalAddress.find("https://" + hosts.loginHost), 0u);

    const auto logins = requestsTo("/member/login.jhtml");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].method, "GET");
    EXPECT_EQ(logins[0].body, "");
    EXPECT_EQ(logins[0].header("Content-Length"), "");
    EXPECT_EQ(logins[0].header("Content-Type"), "");
    EXPECT_EQ(logins[0].host, hosts.loginHost);
    // The login request carries Accept-Language with the value of the third built header.
    EXPECT_EQ(logins[0].header("Accept-Language"), ratingPostHeaders("", 0)[2].value)
        << "the other headers go along";
}

// The marketplace takes a rating post, then the connection breaks before the
// answer. libcurl would send the request again on a new connection if the
// post had gone on a kept-alive one; the rating must not go out twice.
TEST_F(HttpExchange, ARequestThatMustNotGoTwiceGoesOnTheWireOnce) {
    marketsim::Scenario scenario;
    scenario.faults = {{marketsim::Endpoint::ratePost, marketsim::FaultKind::takeThenReset}};
    startMarketplace(scenario);
    logIn();
    exchange("get",
             https(hosts.rateHost, "/remarkBuyer.jhtml?tradeID=1"));  // a kept-alive connection
    const std::string body = "_tb_token_=x";
    // exchangeNow runs the exchange to its end at once. Resend::never forbids a second send, so
    // the reset after the server took the post gives empty bytes and noAnswer.
    EXPECT_EQ(
        request->exchangeNow("POST", https(hosts.rateHost, "/remarkBuyer.jhtml?tradeID=1"),
                             ratingPostHeaders(hosts.rateHost, body.size()), body, Resend::never),
        "");
    EXPECT_EQ(request->lastOutcome().end, ExchangeEnd::noAnswer);
    // Only POSTs are counted; the earlier GET to the same path was logged too.
    int posts = 0;
    for (const auto& logged : requestsTo("/remarkBuyer.jhtml"))
        posts += logged.method == "POST";
    EXPECT_EQ(posts, 1);
}

TEST_F(HttpExchange, ALapsedSessionDeliversTheLoginPage) {
    startMarketplace();
    logIn();
    // Expiring the server's sessions leaves the held cookies useless, so the home page request
    // ends at the login page, which lacks the user-id marker.
    marketplace->site().expireSessions();
    const std::string page = exchange("get", https(hosts.homeHost, "/my_taobao.htm"));
    EXPECT_NE(page.find("J_Quick2Static"), std::string::npos);
    EXPECT_EQ(page.find("J_UserId"), std::string::npos);
}

}  // namespace
}  // namespace tesmira
