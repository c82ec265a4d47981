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
void minimizeToTray(Program& program) {
    // With no notification area a hidden window could never come back: it
    // goes to the taskbar instead, until a tray appears.
    if (!program.controls.trayIcon.available()) {
        program.controls.window.minimizeWindow();
        return;
    }
    program.controls.window.setWindowVisible(false);
    const std::string& account = program.state.accountName;
    program.controls.trayIcon.showBalloon(account.empty() ? std::string_view("Tesmira") : account,
                                          gbk::trayBalloonText, 3000);
}

void restoreFromTray(Program& program) {
    program.controls.window.setWindowVisible(true);
    // The seller came back to log in again or to type a code: the pane first.
    if (sessionInterrupted(program)) {
        program.controls.loginBrowser.show();
        program.controls.loginBrowser.raise();
    }
}

void startedHidden(Program& program) {
    program.state.activity.startedHidden = true;
}

std::optional<OrderMenuTarget> showOrderMenu(Program& program, ListRole list) {
    OrderList& control =
        list == ListRole::pending ? program.controls.pendingList : program.controls.ratedList;
    const std::vector<int> rows = control.selectedRows();
    if (rows.empty()) {
        return std::nullopt;
    }
    program.state.activeListName =
        list == ListRole::pending ? gbk::pendingListName : gbk::ratedListName;
    OrderMenuTarget target{list, {}};
    for (const int row : rows)
        target.orderIds.push_back(control.cellText(row, PendingColumn::orderId));
    return target;
}

// The list tested for its selection is the one the menu was opened over; the
// first design looked at pendingList whatever the list, so copying from
// ratedList mostly did nothing.
void copyOrderNumber(Program& program, const OrderMenuTarget& target) {
    if (target.orderIds.size() != 1) {
        return;
    }
    const std::string& orderId = target.orderIds.front();
    program.controls.clipboard.setText(orderId);
    say(program.state.activity, orderId + std::string(gbk::copiedSuffix));
}

namespace {

std::set<std::string> buyersOf(const Program& program, const OrderMenuTarget& target) {
    const OrderList& list = target.list == ListRole::pending ? program.controls.pendingList
                                                             : program.controls.ratedList;
    std::set<std::string> buyers;
    for (const std::string& orderId : target.orderIds) {
        std::string buyer = list.cellText(list.findRow(orderId), PendingColumn::buyerName);
        if (!buyer.empty())
            buyers.insert(std::move(buyer));
    }
    return buyers;
}

}  // namespace

bool allRatedByHandOnly(const Program& program, const OrderMenuTarget& target) {
    const std::set<std::string> buyers = buyersOf(program, target);
    return !buyers.empty() && std::ranges::all_of(buyers, [&](const std::string& buyer) {
        return program.state.handRatedBuyers.contains(buyer);
    });
}

void switchRatedByHandOnly(Program& program, const OrderMenuTarget& target) {
    const std::set<std::string> buyers = buyersOf(program, target);
    if (buyers.empty() || program.state.accountName.empty())
        return;
    const bool remove = allRatedByHandOnly(program, target);
    std::set<std::string> listed = program.state.handRatedBuyers;
    for (const std::string& buyer : buyers) {
        if (remove)
            listed.erase(buyer);
        else
            listed.insert(buyer);
    }
    Controls& c = program.controls;
    const bool saved = saveHandRatedBuyers(program.settingsDirectory, program.state, listed);
    markRatedByHandOnly(program);
    c.log.info(std::string(remove ? "buyers taken off" : "buyers put on") +
               " the list of those rated by hand: " + std::to_string(buyers.size()));
    std::string status =
        std::string(remove ? gbk::removedFromBuyerListPrefix : gbk::addedToBuyerListPrefix) +
        std::to_string(buyers.size()) + std::string(gbk::buyersUnit);
    if (!saved) {
        c.log.warning("the list of buyers rated by hand could not be written");
        status += gbk::switchNotSavedSuffix;
    }
    say(program.state.activity, std::move(status));
}

}  // namespace tesmira
