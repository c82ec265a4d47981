#include "shell/session_start.h"

#include "net/cookie_clearing.h"
#include "orders/resync.h"
#include "orders/sold_orders_query.h"
#include "pages/account_profile.h"
#include "pages/sold_orders_page.h"
#include "session/marketplace_exchange.h"
#include "session/page_checks.h"
#include "session/session_lapse.h"
#include "settings/settings_name.h"
#include "settings/settings_store.h"
#include "shell/lifecycle.h"
#include "text/gbk_conversion.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

// Shown in the title, the tray and the balloons: a name of sensible length.
std::string shownName(const AccountProfile& profile) {
    return cutGbk(profile.accountName, longestName);
}

void clearList(OrderList& list) {
    for (int row = list.rowCount() - 1; row >= 0; --row)
        list.deleteRow(row);
}

// Leaves the old account's session: its rows, its retries and back-offs, and
// the chains of requests begun for it, which stop at their next pause.
void leaveSession(Shop& shop) {
    SharedState& state = shop.state;
    Controls& c = shop.controls;
    c.log.info("another account logged in: the session starts again for it");
    ++state.sessionNumber;
    // Its boxes hold the old account's texts, which must not be saved as the new one's.
    c.window.setSettingsEnabled(false);
    clearList(c.pendingList);
    clearList(c.ratedList);
    state.recovery = RecoveryState{};
    Activity& activity = state.activity;
    activity.soldOrdersPage = activity.dealTimesRead = activity.dealTimesToRead = 0;
    activity.lastReadAt = activity.nextReadAt = 0;
    activity.unreadablePage.reset();
    activity.pageChecks = {};
    activity.verificationAsked = false;
    state.popupAddress.clear();
}

}  // namespace

namespace {

// The profile a home page names, when it can be read: the seller's id goes
// into the query's body and the avatar's address as it stands, digits only.
std::optional<AccountProfile> profileOf(std::string_view homePage) {
    auto profile = readAccountProfile(homePage);
    if (!profile || !isOrderNumber(profile->sellerNumId))
        return std::nullopt;
    return profile;
}

}  // namespace

bool namesAnotherAccount(const Shop& shop, std::string_view homePage) {
    if (shop.state.accountName.empty())
        return false;
    const auto profile = profileOf(homePage);
    return profile && shownName(*profile) != shop.state.accountName;
}

bool homePageOfTheSession(const Shop& shop, std::string_view homePage) {
    const auto profile = profileOf(homePage);
    return profile && shownName(*profile) == shop.state.accountName;
}

void showOrderLists(Shop& shop) {
    Controls& c = shop.controls;
    c.loginBrowser.hide();
    c.window.setCaptionsVisible(true);
    c.pendingList.setVisible(true);
    c.ratedList.setVisible(true);
}

Task<void> startSession(Shop& shop, std::string homePage) {
    const auto profile = profileOf(homePage);
    if (!profile) {
        pageNotRead(shop, PageKind::homePage, "", homePage);
        co_return;
    }
    pageRead(shop, PageKind::homePage);
    SharedState& state = shop.state;
    Controls& c = shop.controls;
    // One account, one session: a second pane logged in to a shop that runs
    // in another tab is logged out again, and says why.
    if (const std::string name = shownName(*profile); accountOpenInAnotherShop(shop, name)) {
        c.log.warning("a login of an account that another shop holds: logged out again");
        say(state.activity, std::string(gbk::accountOpenElsewhereText) + name);
        clearMarketplaceCookies(shop.cookies, shop.hosts.cookieDomain);
        c.loginBrowser.navigate("https://" + shop.hosts.homeHost + "/my_taobao.htm");
        co_return;
    }
    const bool switched = !state.accountName.empty();
    if (switched)
        leaveSession(shop);
    // The login is through: the pane goes behind the lists, which fill as
    // the orders are read.
    state.activity.verificationAsked = false;
    showOrderLists(shop);
    state.accountName = shownName(*profile);
    state.sellerNumId = profile->sellerNumId;
    state.settingsName = settingsNameFor(shop.settingsDirectory, state.accountName);
    loadRateTexts(shop.settingsDirectory, state);
    loadAutoRateDays(shop.settingsDirectory, state);
    loadAccountSwitches(shop.settingsDirectory, state);
    loadHandRatedBuyers(shop.settingsDirectory, state);
    for (std::size_t i = 0; i < state.textFileFaults.size(); ++i)
        c.log.warning(
            "a text file of the account holds a text that cannot be posted as it "
            "was written: left out");

    state.avatarImage = co_await marketplaceExchange(
        shop, RequestKind::avatar, "get",
        "https://" + shop.hosts.avatarHost + "/avatar/getAvatar.do?userId=" + state.sellerNumId +
            "&width=80&height=80&type=sns");
    const bool marketplaceAnswers = !lastExchangeUnanswered(shop);
    const std::string icon = buildWindowIcon(c.pictures.iconPixels(state.avatarImage));
    c.window.setIcon(icon);
    c.trayIcon.setIcon(icon);
    c.window.setLogoPicture(state.avatarImage);
    c.window.setTitleLabel(state.accountName);
    c.window.setTitle(state.accountName);
    state.activeListName = gbk::pendingListName;
    c.window.setSettingsEnabled(true);
    const std::string switchedText = std::string(gbk::accountSwitchedPrefix) + state.accountName;
    const std::uint64_t session = state.sessionNumber;
    if (switched)
        say(state.activity, switchedText);
    // A marketplace that did not answer would hold the window another
    // time-out for the first page: the query is left to the resync a minute on.
    if (marketplaceAnswers) {
        co_await querySoldOrders(shop, 1);
    } else {
        scheduleResync(shop, false, true);
    }
    // Said once the reading is over, which changed the state: first what the
    // seller must mend, a text left out.
    if (state.sessionNumber == session) {
        if (!state.textFileFaults.empty())
            say(state.activity, textsLeftOutText(state));
        else if (switched)
            say(state.activity, switchedText);
    }
}

}  // namespace tesmira
