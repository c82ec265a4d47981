#include "session/session_start.h"

#include "orders/resync.h"
#include "orders/sold_orders_query.h"
#include "pages/account_profile.h"
#include "pages/sold_orders_page.h"
#include "session/marketplace_exchange.h"
#include "session/page_checks.h"
#include "session/session_lapse.h"
#include "settings/settings_store.h"
#include "shell/activity_line.h"
#include "text/gbk_conversion.h"
#include "text/gbk_texts.h"

namespace tesmira {
Task<void> startSession(Program& program, std::string homePage) {
    const auto profile = readAccountProfile(homePage);
    // The seller's id goes into the query's body and the avatar's address as
    // it stands: digits only.
    if (!profile || !isOrderNumber(profile->sellerNumId)) {
        pageNotRead(program, PageKind::homePage, "", homePage);
        co_return;
    }
    pageRead(program, PageKind::homePage);
    SharedState& state = program.state;
    Controls& c = program.controls;
    // Shown in the title, the tray and the balloons: a name of sensible length.
    state.accountName = cutGbk(profile->accountName, longestName);
    state.sellerNumId = profile->sellerNumId;
    loadRateTexts(program.settingsDirectory, state);
    loadAutoRateDays(program.settingsDirectory, state);
    loadAccountSwitches(program.settingsDirectory, state);

    state.avatarImage = co_await marketplaceExchange(
        program, RequestKind::avatar, "get",
        "https://" + program.hosts.avatarHost + "/avatar/getAvatar.do?userId=" + state.sellerNumId +
            "&width=80&height=80&type=sns");
    const bool marketplaceAnswers = !lastExchangeUnanswered(program);
    const std::string icon = buildWindowIcon(c.pictures.iconPixels(state.avatarImage));
    c.window.setIcon(icon);
    c.trayIcon.setIcon(icon);
    c.window.setLogoPicture(state.avatarImage);
    c.window.setTitleLabel(state.accountName);
    c.window.setTitle(state.accountName);
    state.activeListName = gbk::pendingListName;
    c.window.setSettingsEnabled(true);
    showActivity(program);
    // A marketplace that did not answer would hold the window another
    // time-out for the first page: the query is left to the resync a minute on.
    if (marketplaceAnswers) {
        co_await querySoldOrders(program, 1);
    } else {
        scheduleResync(program, false, true);
    }
}

}  // namespace tesmira
