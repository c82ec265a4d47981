#pragma once
// The main window's own commands: hiding into the tray and back, the order
// menu over a list, copying an order number.

#include <optional>
#include <string>
#include <vector>

#include "core/order_menu_target.h"
#include "core/program.h"

namespace tesmira {

// Before login the window cannot be hidden; without a tray it is minimized
// to the taskbar instead.
void minimizeToTray(Shop& shop);
void restoreFromTray(Shop& shop);
// Started hidden in the tray (as the desktop's autostart starts it) before
// any login: one balloon says that the seller must log in, and the tray's tip
// says so until the session starts; a click on either shows the login pane.
void startedHidden(Program& program);
// The target of a right click in `rows`, taken as the seller clicks; none,
// and no menu, when no row is selected.
std::optional<OrderMenuTarget> orderMenuTarget(const OrderList& rows, ListRole list);
// The menu opens over its target, at its turn: that list is the one a row
// command acts on.
void showOrderMenu(Shop& shop, const OrderMenuTarget& target);
// Copies the order number when the menu opened over one selected row.
void copyOrderNumber(Shop& shop, const OrderMenuTarget& target);
// The menu's "加入不自动评价名单 / 移出不自动评价名单", offered over the pending
// list only, where automatic rating acts: named "移出" when every buyer of
// the target is on the list of buyers rated by hand only. The command does
// what its item said when the seller chose it: `add` puts the buyers on the
// list, else takes them off.
bool allRatedByHandOnly(const Shop& shop, const OrderMenuTarget& target);
void switchRatedByHandOnly(Shop& shop, const OrderMenuTarget& target, bool add);

}  // namespace tesmira
