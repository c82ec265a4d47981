/*
 * Exercises the cookie store in five ways. It checks which stored cookies a request address would
 * carry and how written cookie texts become cookies. It checks that the observer hears one event
 * per real change and that cookies round-trip through Netscape cookie-file lines. It also checks
 * how an exchange's answer is merged without undoing changes made in the meantime. The listing
 * cases show the arguments of testCookie after name and domain: host-only, path, secure and
 * HTTP-only, with the value v.
 */
#include "net/cookie_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "support/test_cookie.h"

namespace tesmira {
namespace {

// Returns the Unix time the given number of seconds from now. A negative count gives a time
// already past, as for the expired cookie below.
std::int64_t inSeconds(std::int64_t seconds) {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           seconds;
}

using test::testCookie;

TEST(CookieStore, ListsTheCookiesARequestWouldCarry) {
    CookieStore store;
    store.put(testCookie("domainWide", "market.localhost", false));
    store.put(testCookie("hostOnly", "market.localhost", true));
    store.put(testCookie("loginOnly", "login.market.localhost", true));
    store.put(testCookie("deep", "market.localhost", false, "/trade"));
    store.put(testCookie("secure", "market.localhost", false, "/", true));
    store.put(testCookie("script-hidden", "market.localhost", false, "/", false, true));
    Cookie expired = testCookie("expired", "market.localhost", false);
    expired.expires = inSeconds(-10);
    store.put(expired);
    store.put(testCookie("other", "elsewhere.localhost", false));

    struct Case {
        std::string address;
        bool httpOnly;
        std::string listing;
    };
    // An address without a port, path or scheme still matches. The login host gets the domain-wide
    // cookies and its own host-only one, but not the market host's host-only one. The /trade
    // cookie matches /trade/itemlist but not /trader, so paths match only at a segment boundary,
    // and the longer path leads the listing. badmarket.localhost only ends with the same text and
    // is no subdomain.
    const Case cases[] = {
        {"http://market.localhost", false, "domainWide=v; hostOnly=v"},
        {"https://market.localhost", false, "domainWide=v; hostOnly=v; secure=v"},
        {"https://market.localhost", true, "domainWide=v; hostOnly=v; secure=v; script-hidden=v"},
        {"https://login.market.localhost:8443/member/login.jhtml", false,
         "domainWide=v; loginOnly=v; secure=v"},
        {"https://trade.market.localhost/trade/itemlist", false, "deep=v; domainWide=v; secure=v"},
        {"https://trade.market.localhost/trader", false, "domainWide=v; secure=v"},
        {"http://badmarket.localhost", true, ""},
        {"market.localhost", false, "domainWide=v; hostOnly=v"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.listingFor(c.address, c.httpOnly), c.listing) << c.address;
    }
    // Eight puts, one of them already expired, leave seven cookies.
    EXPECT_EQ(store.cookies().size(), 7u) << "an expired cookie is never stored";
}

TEST(CookieStore, WritesFollowTheirDataText) {
    CookieStore store;
    // A domain attribute naming the address's own host makes the cookie domain-wide, not
    // host-only.
    EXPECT_TRUE(
        store.writeCookie("http://market.localhost", "a", "1; path=/; domain=market.localhost"));
    // Without attributes the cookie is host-only, with the path of the address's directory, /x for
    // /x/y.
    EXPECT_TRUE(store.writeCookie("http://market.localhost/x/y", "b", "2"));
    EXPECT_FALSE(store.writeCookie("http://market.localhost", "c", "3; domain=other.localhost"))
        << "a domain the address is not under";
    ASSERT_EQ(store.cookies().size(), 2u);
    EXPECT_FALSE(store.cookies()[0].hostOnly);
    EXPECT_EQ(store.cookies()[1].path, "/x") << "the default path is the address's directory";
    EXPECT_TRUE(store.cookies()[1].hostOnly);

    // An expiring write removes its slot whatever the cookie's flags.
    store.put(testCookie("a", "market.localhost", false, "/", true, true));
    EXPECT_TRUE(store.writeCookie(
        "http://market.localhost", "a",
        "deleted; expires=Fri, 1-Jan-1999 1:1:1 GMT; path=/; domain=market.localhost"));
    // Only b is left: a was removed, and b's path /x matches /x/.
    EXPECT_EQ(store.listingFor("https://market.localhost/x/", true), "b=2");
}

TEST(CookieStore, TellsItsObserverOfEveryChangeOnce) {
    CookieStore store;
    std::vector<std::string> events;
    store.setObserver([&](const Cookie& c, bool added) {
        events.push_back((added ? "+" : "-") + c.name + "=" + c.value);
    });
    Cookie c = testCookie("a", "market.localhost", false);
    store.put(c);
    store.put(c);  // unchanged: no event
    c.value = "w";
    store.put(c);
    // Changing a cookie's value shows as removing the old cookie and adding the new one. The
    // second remove finds nothing and raises no event.
    store.remove(c);
    store.remove(c);
    EXPECT_EQ(events, (std::vector<std::string>{"+a=v", "-a=v", "+a=w", "-a=w"}));
}

TEST(CookieStore, RoundTripsThroughTheNetscapeLinesOfTheCookieEngine) {
    CookieStore store;
    Cookie session = testCookie("_tb_sess", "market.localhost", false, "/", true, true);
    Cookie lasting = testCookie("lgc", "login.market.localhost", true, "/member");
    lasting.expires = inSeconds(3600);
    store.put(session);
    store.put(lasting);
    const auto lines = store.netscapeLines();
    // The Netscape fields are the domain (with a leading dot when domain-wide), the subdomain
    // flag, path, secure flag, expiry (0 for a session cookie), name and value. An HTTP-only
    // cookie takes the #HttpOnly_ prefix.
    EXPECT_EQ(lines[0], "#HttpOnly_.market.localhost\tTRUE\t/\tTRUE\t0\t_tb_sess\tv");

    CookieStore copy;
    std::vector<std::string> events;
    copy.setObserver(
        [&](const Cookie& c, bool added) { events.push_back((added ? "+" : "-") + c.name); });
    // Against an empty earlier state, every line is an addition, so the copy ends equal to the
    // original.
    copy.applyNetscapeChanges({}, lines);
    EXPECT_EQ(copy.cookies(), store.cookies());
    // Going from both lines to just the second removes the session cookie. The comment line and
    // the malformed line raise no event.
    copy.applyNetscapeChanges(lines, {lines[1], "# a comment", "broken line"});
    EXPECT_EQ(events, (std::vector<std::string>{"+_tb_sess", "+lgc", "-_tb_sess"}));
}

// What a pane set while an exchange was under way is newer than the
// exchange's answer: the answer neither undoes it, nor removes it, nor puts
// its own cookie over one the pane added to an empty slot; slots the pane
// left alone take the answer's changes.
TEST(CookieStore, AnExchangesAnswerNeverUndoesWhatAPaneSetMeanwhile) {
    CookieStore store;
    const auto cookie = [](const char* name, const char* value) {
        Cookie c = testCookie(name, "market.localhost", false, "/");
        c.value = value;
        return c;
    };
    store.put(cookie("changed", "1"));
    store.put(cookie("dropped", "1"));
    store.put(cookie("left", "1"));
    // The state the exchange starts from; the pane's puts below come after it.
    const auto before = store.netscapeLines();
    // The pane, meanwhile.
    store.put(cookie("changed", "pane"));
    store.put(cookie("dropped", "pane"));
    store.put(cookie("added", "pane"));
    // The exchange's answer, made from `before`: it changed every slot it
    // knew, dropped one, and added one the pane added too.
    CookieStore answer;
    answer.put(cookie("changed", "answer"));
    answer.put(cookie("left", "answer"));
    answer.put(cookie("added", "answer"));
    answer.put(cookie("new", "answer"));
    // The result holds changed, dropped and added with the pane's values, whatever the answer says
    // of them. left, which the pane did not touch, takes the answer's value, and new is simply
    // added.
    store.applyNetscapeChanges(before, answer.netscapeLines());

    std::map<std::string, std::string> values;
    for (const Cookie& c : store.cookies())
        values[c.name] = c.value;
    EXPECT_EQ(values, (std::map<std::string, std::string>{{"changed", "pane"},
                                                          {"dropped", "pane"},
                                                          {"added", "pane"},
                                                          {"left", "answer"},
                                                          {"new", "answer"}}));
}

TEST(CookieDate, ReadsTheExpiringDateOfTheCloseButton) {
    // Text in the cookie date format gives Unix seconds; any other text gives an empty optional.
    EXPECT_EQ(cookieDateSeconds("Fri, 1-Jan-1999 1:1:1 GMT"), 915152461);
    EXPECT_FALSE(cookieDateSeconds("not a date").has_value());
}

}  // namespace
}  // namespace tesmira
