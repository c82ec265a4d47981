#include "shell/window_chrome.h"

#include <algorithm>
#include <set>

#include "orders/rating_schedule.h"
#include "session/session_lapse.h"
#include "settings/settings_store.h"
#include "text/gbk_texts.h"

namespace tesmira {

// Before login too: a seller whose marketplace cannot be reached yet may
// put the window away while the pane tries again.
void minimizeToTray(Shop& shop) {
    // With no notification area a hidden window could never come back: it
    // goes to the taskbar instead, until a tray appears.
    if (!shop.controls.trayIcon.available()) {
        shop.controls.window.minimizeWindow();
        return;
    }
    shop.controls.window.setWindowVisible(false);
    const std::string& account = shop.state.accountName;
    shop.controls.trayIcon.showBalloon(account.empty() ? std::string_view("Tesmira") : account,
                                       gbk::trayBalloonText, 3000);
}

void restoreFromTray(Shop& shop) {
    shop.controls.window.setWindowVisible(true);
    // The seller came back to log in again or to type a code: the pane first.
    if (sessionInterrupted(shop)) {
        shop.controls.loginBrowser.show();
        shop.controls.loginBrowser.raise();
    }
}

void startedHidden(Program& program) {
    program.startedHidden = true;
}

std::optional<OrderMenuTarget> orderMenuTarget(const OrderList& rows, ListRole list) {
    const std::vector<int> selected = rows.selectedRows();
    if (selected.empty())
        return std::nullopt;
    OrderMenuTarget target{list, {}, {}};
    for (const int row : selected) {
        target.orderIds.push_back(rows.cellText(row, PendingColumn::orderId));
        std::string buyer = rows.cellText(row, PendingColumn::buyerName);
        if (!buyer.empty())
            target.buyerNames.push_back(std::move(buyer));
    }
    return target;
}

void showOrderMenu(Shop& shop, const OrderMenuTarget& target) {
    shop.state.activeListName =
        target.list == ListRole::pending ? gbk::pendingListName : gbk::ratedListName;
}

// The list tested for its selection is the one the menu was opened over; the
// earlier versions looked at pendingList whatever the list, so copying from
// ratedList mostly did nothing.
void copyOrderNumber(Shop& shop, const OrderMenuTarget& target) {
    if (target.orderIds.size() != 1) {
        return;
    }
    const std::string& orderId = target.orderIds.front();
    shop.controls.clipboard.setText(orderId);
    say(shop.state.activity, orderId + std::string(gbk::copiedSuffix));
}

bool allRatedByHandOnly(const Shop& shop, const OrderMenuTarget& target) {
    return !target.buyerNames.empty() &&
           std::ranges::all_of(target.buyerNames, [&](const std::string& buyer) {
               return shop.state.handRatedBuyers.contains(buyer);
           });
}

// The buyers are those the menu opened over: an order rated before the
// command's turn still names its buyer.
void switchRatedByHandOnly(Shop& shop, const OrderMenuTarget& target, bool add) {
    if (target.buyerNames.empty() || shop.state.accountName.empty())
        return;
    const std::set<std::string> buyers(target.buyerNames.begin(), target.buyerNames.end());
    std::set<std::string> listed = shop.state.handRatedBuyers;
    for (const std::string& buyer : buyers) {
        if (add)
            listed.insert(buyer);
        else
            listed.erase(buyer);
    }
    Controls& c = shop.controls;
    const bool saved = saveHandRatedBuyers(shop.settingsDirectory, shop.state, listed);
    markRatedByHandOnly(shop);
    c.log.info(std::string(add ? "buyers put on" : "buyers taken off") +
               " the list of those rated by hand: " + std::to_string(buyers.size()));
    std::string status =
        std::string(add ? gbk::addedToBuyerListPrefix : gbk::removedFromBuyerListPrefix) +
        std::to_string(buyers.size()) + std::string(gbk::buyersUnit);
    if (!saved) {
        c.log.warning("the list of buyers rated by hand could not be written");
        status += gbk::switchNotSavedSuffix;
    }
    say(shop.state.activity, std::move(status));
}

}  // namespace tesmira
