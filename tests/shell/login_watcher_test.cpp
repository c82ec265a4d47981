/*
 * Tests how the shell reacts to addresses the shop's pane reports. Each parameter case feeds one
 * address, either as a finished load whose body always carries a home-page profile or as a
 * navigation about to start, then sorts the result by reading the window, the shop's state and the
 * pane's queued scripts. The other tests check address matching on its own (isMarketplaceAddress,
 * hostOf), check that a foreign page seen after login only names its host above the pane, and
 * check that reloading home restarts the session only when another account is named.
 */
#include "shell/login_watcher.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "pages/page_addresses.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

// The outcomes a case can show. The chain at the classification step decides between them in a
// fixed order, so each case lands on exactly one.
enum class Seen { nothing, ended, verification, sessionStarts, loginForm };

// One parameter case. The name also becomes the instance's test name through the lambda at the end
// of the instantiation, so it must be unique and usable as an identifier.
struct AddressCase {
    const char* name;
    std::string address;
    bool loaded;  // document-loaded; else about-to-navigate
    Seen seen;
};

// Lets googletest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.name;
}

class LoginWatcher : public test::ProgramTest, public testing::WithParamInterface<AddressCase> {};

// Before a login: only a loaded home page with its profile logs in; the
// navigation to it is none, and leaves the pane where the seller sees it.
TEST_P(LoginWatcher, TheFirstAddressTestThatPassesDecides) {
    // Each case starts a fresh offline program, so no account, script or window flag is carried
    // over from another case.
    const AddressCase& c = GetParam();
    startOffline();
    // Every loaded case gets this same profile body, whatever its address. So whether a session
    // starts depends on the address alone. The block has the shape the session-start tests read: a
    // span, an image, then the name input and the id input.
    const std::string home = "<span>" + gbk("编辑资料") +
                             "</span><img src=\"//a/b.png\"><input value=\"" + gbk("店主") +
                             "\"><input value=\"123\">";
    if (c.loaded) {
        handle([&] { return documentLoaded(*shop, c.address, home); });
    } else {
        // A navigation is wrapped by handlerOf before it goes to handle. A load passes
        // documentLoaded's own result to handle.
        handle(handlerOf([&] { aboutToNavigate(*shop, c.address); }));
    }
    // The order matters when several signals fire at once. An ended window outranks a set account,
    // which outranks a verification request, which outranks queued scripts. For example,
    // VerificationBeatsHome names the home page in its query yet must give verification, so
    // accountName has to stay empty for it.
    const Seen seen = window.ended                             ? Seen::ended
                      : !shop->state.accountName.empty()       ? Seen::sessionStarts
                      : shop->state.activity.verificationAsked ? Seen::verification
                      : !pane->scripts.empty()                 ? Seen::loginForm
                                                               : Seen::nothing;
    EXPECT_EQ(seen, c.seen);
    if (seen == Seen::verification || seen == Seen::loginForm) {
        // Both a verification page and a login page must be raised to the top, because the seller
        // has to act in the pane.
        EXPECT_TRUE(pane->visible && pane->onTop) << "the seller sees the page";
    }
    if (seen == Seen::verification) {
        // parts[1] is the status-bar part the seller reads. The verification prompt goes there.
        EXPECT_EQ(statusBar.parts[1], gbk("请填入验证码！"));
    }
    // Only a session start hides the pane and shows both order lists and the captions. Every other
    // outcome must leave all three hidden and the pane showing.
    if (seen == Seen::sessionStarts) {
        EXPECT_FALSE(pane->visible);
        EXPECT_TRUE(pendingList.visible() && ratedList.visible() && window.captionsVisible);
    } else {
        EXPECT_TRUE(pane->visible) << "no login, so the pane stays where the seller looks";
        EXPECT_FALSE(pendingList.visible() || ratedList.visible() || window.captionsVisible);
    }
    if (seen == Seen::loginForm) {
        // A login page queues exactly one script, the switch to password login, and nothing else.
        EXPECT_EQ(pane->scripts,
                  std::vector<std::string>{std::string(switchToPasswordLoginScript)});
    }
    if (seen == Seen::nothing || seen == Seen::loginForm) {
        // With no login, the status part and the tray tip carry the same prompt. They are compared
        // with each other so that the two cannot drift apart.
        EXPECT_EQ(statusBar.parts[1], gbk("请登录卖家帐号，自动评价尚未开始。"));
        EXPECT_EQ(tray.tip, statusBar.parts[1]);
    }
}

// The cases pin the matching rules. Only a plain-http navigation to the error page ends the
// window; its https form, and the same address carried inside a login redirect's query, do
// nothing. A role's page counts only on its own host, path, scheme and port: named in a query or
// fragment, behind user information, on a look-alike host or on a longer path, it is some other
// page. Capitals and an explicit default port, with a query and a fragment added, still match the
// login page.
INSTANTIATE_TEST_SUITE_P(
    Addresses, LoginWatcher,
    testing::Values(
        AddressCase{"NavigatingHome", "https://i.taobao.com/my_taobao.htm?spm=1", false,
                    Seen::nothing},
        AddressCase{"ErrorPage", "http://err.taobao.com/error2.html", false, Seen::ended},
        AddressCase{"ErrorPageOverHttps", "https://err.taobao.com/error2.html", false,
                    Seen::nothing},
        AddressCase{"SomewhereElse", "https://www.taobao.com/", false, Seen::nothing},
        AddressCase{"LoadedHome", "https://i.taobao.com/my_taobao.htm", true, Seen::sessionStarts},
        AddressCase{"LoadedVerification", "https://sec.taobao.com/query.htm?x=1", true,
                    Seen::verification},
        AddressCase{"VerificationBeatsHome",
                    "https://sec.taobao.com/query.htm?from=i.taobao.com/my_taobao.htm", true,
                    Seen::verification},
        AddressCase{"LoadedLogin", "https://login.taobao.com/member/login.jhtml?redirect=1", true,
                    Seen::loginForm},
        // A trade page resumes a session; before one it hides nothing.
        AddressCase{"LoadedArchivedTrade",
                    "https://tradearchive.taobao.com/trade/detail/trade_item_detail.htm", true,
                    Seen::nothing},
        AddressCase{"LoadedSoldItems",
                    "https://trade.taobao.com/trade/itemlist/list_sold_items.htm", true,
                    Seen::nothing},
        AddressCase{"LoadedTradeDetail",
                    "https://trade.taobao.com/trade/detail/trade_item_detail.htm", true,
                    Seen::nothing},
        AddressCase{"NavigatingToLogin", "https://login.taobao.com/member/login.jhtml", false,
                    Seen::nothing},
        // Only the page itself: its role named in a query, a fragment or
        // user information, on another port or scheme, or on a look-alike
        // host, is some other page.
        AddressCase{"LoginNamedInAForeignQuery",
                    "https://evil.example/x?u=https://login.taobao.com/member/login.jhtml", true,
                    Seen::nothing},
        AddressCase{"VerificationInAForeignFragment",
                    "https://evil.example/#sec.taobao.com/query.htm", true, Seen::nothing},
        AddressCase{"LoginBehindUserInformation",
                    "https://login.taobao.com@evil.example/member/login.jhtml", true,
                    Seen::nothing},
        AddressCase{"LoginAsUserInformation", "https://x@login.taobao.com/member/login.jhtml", true,
                    Seen::nothing},
        AddressCase{"LoginOnAnotherPort", "https://login.taobao.com:8443/member/login.jhtml", true,
                    Seen::nothing},
        AddressCase{"LoginOverHttp", "http://login.taobao.com/member/login.jhtml", true,
                    Seen::nothing},
        AddressCase{"LoginOnALookAlikeHost",
                    "https://login.taobao.com.evil.example/member/login.jhtml", true,
                    Seen::nothing},
        AddressCase{"LoginPathLongerThanTheLogins",
                    "https://login.taobao.com/member/login.jhtml.evil", true, Seen::nothing},
        AddressCase{"LoginInCapitalsOnTheDefaultPort",
                    "HTTPS://LOGIN.TAOBAO.COM:443/member/login.jhtml?a=1#top", true,
                    Seen::loginForm},
        AddressCase{"HomeNamedInAForeignQuery",
                    "https://evil.example/?next=https://i.taobao.com/my_taobao.htm", true,
                    Seen::nothing},
        AddressCase{"ErrorPageCarriedByTheLoginsRedirect",
                    "https://login.taobao.com/member/login.jhtml?redirectURL=http://"
                    "err.taobao.com/error2.html",
                    false, Seen::nothing}),
    [](const auto& info) { return std::string(info.param.name); });

// A fixture of its own, so this test shares no parameter with the suite above.
class LoginWatcherSessionForeign : public test::ProgramTest {};

// The addresses the pane may show as the marketplace's: its roles' hosts,
// hosts under its cookie domain, the login's passage hosts; https only.
TEST(MarketplaceAddress, IsHttpsOnTheMarketplacesOwnHosts) {
    // The production hosts are used with the passage hosts replaced by one entry.
    // passport.alibaba.com then passes while bare alibaba.com fails, which shows that passage
    // hosts match only as listed. taobao.com itself and cart.taobao.com pass through the cookie
    // domain.
    MarketplaceHosts hosts = productionHosts();
    hosts.loginPassageHosts = {"passport.alibaba.com"};
    const std::pair<const char*, bool> cases[] = {
        {"https://login.taobao.com/member/login.jhtml", true},
        {"https://WWW.TAOBAO.COM:443/", true},
        {"https://cart.taobao.com/cart.htm?x=1", true},
        {"https://taobao.com/", true},
        {"https://wwc.alicdn.com/avatar", true},
        {"https://passport.alibaba.com/login", true},
        {"http://www.taobao.com/", false},
        {"https://taobao.com.evil.example/", false},
        {"https://eviltaobao.com/", false},
        {"https://x@www.taobao.com/", false},
        {"https://www.taobao.com:8443/", false},
        {"https://evil.example/?u=https://login.taobao.com/member/login.jhtml", false},
        {"https://alibaba.com/", false},
        {"about:blank", false},
    };
    // The address is streamed into each failure message, so a failing row names itself.
    for (const auto& [address, theMarketplaces] : cases)
        EXPECT_EQ(isMarketplaceAddress(hosts, address), theMarketplaces) << address;
    // hostOf lowercases the host, drops the user information, path, query and fragment, and keeps
    // a port that is not the default, as the example shows.
    EXPECT_EQ(hostOf("https://u:p@Evil.Example:8443/x?y#z"), "evil.example:8443");
}

// A foreign page named like the login page, after login: named above the
// pane, which is neither raised nor announced by a balloon.
TEST_F(LoginWatcherSessionForeign, AForeignPageIsNamedAboveThePaneAndNeverRaised) {
    startOffline();
    // Setting an account makes the shop count as logged in. Hiding the pane first lets the test
    // see that nothing raises it again.
    shop->state.accountName = gbk("星光小店");
    pane->visible = false;
    const std::string foreign =
        "https://evil.example/member/login.jhtml?u=https://login.taobao.com/member/login.jhtml";
    handle(handlerOf([&] { aboutToNavigate(*shop, foreign); }));
    // The foreign page's body looks like a login form. Even so, it must not be taken as the login
    // page or as a lost session.
    handle([&] { return documentLoaded(*shop, foreign, "<form>password</form>"); });
    EXPECT_EQ(pane->foreignHost, "evil.example");
    EXPECT_FALSE(pane->visible);
    EXPECT_FALSE(pane->onTop);
    EXPECT_TRUE(tray.balloons.empty());
    // sessionInterrupted stays false: a login-like page on a foreign host does not count as the
    // session being broken.
    EXPECT_FALSE(shop->state.recovery.sessionInterrupted);

    // Called without handle. Navigating back to a marketplace page clears the host named above the
    // pane.
    aboutToNavigate(*shop, "https://trade.taobao.com/trade/itemlist/list_sold_items.htm");
    EXPECT_EQ(pane->foreignHost, "");
}

class LoginWatcherSession : public test::ProgramTest {};

// The refresh reloads the home page every few minutes: the session starts
// again only when the page names another account than the session's.
TEST_F(LoginWatcherSession, AHomeLoadStartsTheSessionAgainOnlyForAnotherAccount) {
    // Each pair holds the account the reloaded home page names and whether the session must start
    // again. "already" matches the session's account and "other" does not.
    const std::pair<const char*, bool> cases[] = {{"already", false}, {"other", true}};
    for (const auto& [named, startsAgain] : cases) {
        SCOPED_TRACE(named);
        // startOffline runs in every iteration, but the pending list's rows are cleared by hand at
        // the end of the loop. So each iteration begins with only the one row it inserts.
        startOffline();
        shop->state.accountName = "already";
        // This one row is the marker. A session that starts again empties the pending list, and a
        // home reload for the same account keeps it.
        pendingList.insertRow(0, "3100000000000001");
        handle([&] {
            return documentLoaded(*shop, "https://i.taobao.com/my_taobao.htm",
                                  "<span>" + gbk("编辑资料") +
                                      "</span><img src=\"//a\"><input value=\"" + named +
                                      "\"><input value=\"1\">");
        });
        EXPECT_EQ(shop->state.accountName, named);
        EXPECT_EQ(pendingList.rowCount(), startsAgain ? 0 : 1);
        // The switch message must appear in the status history exactly once for another account,
        // and never for the same one.
        EXPECT_EQ(std::count(statusBar.history.begin(), statusBar.history.end(),
                             gbk("已切换到账号 ") + named),
                  startsAgain ? 1 : 0)
            << "the switch is said";
        while (pendingList.rowCount() > 0)
            pendingList.deleteRow(0);
    }
}

}  // namespace
}  // namespace tesmira
