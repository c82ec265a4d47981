#pragma once
// The main window's own commands: hiding into the tray and back, the order
// menu over a list, copying an order number.

#include <optional>
#include <string>
#include <vector>

#include "core/program.h"

namespace tesmira {

// Before login the window cannot be hidden; without a tray it is minimized
// to the taskbar instead.
void minimizeToTray(Program& program);
void restoreFromTray(Program& program);
// Started hidden in the tray (as the desktop's autostart starts it) before
// any login: one balloon says that the seller must log in, and the tray's tip
// says so until the session starts; a click on either shows the login pane.
void startedHidden(Program& program);
// What the order menu's commands act on: the list it opened over and the
// orders selected there when it opened, in the list's order. Later clicks
// change neither.
struct OrderMenuTarget {
    ListRole list;
    std::vector<std::string> orderIds;
};

// The target when the order menu is to open over `list`, which has selected
// rows; the list is then the one a row command acts on. None opens no menu.
std::optional<OrderMenuTarget> showOrderMenu(Program& program, ListRole list);
// Copies the order number when the menu opened over one selected row.
void copyOrderNumber(Program& program, const OrderMenuTarget& target);
// The menu's "加入不自动评价名单 / 移出不自动评价名单": the buyers of the target's
// orders come off the list of buyers rated by hand only when all of them
// are on it, else they go on it.
bool allRatedByHandOnly(const Program& program, const OrderMenuTarget& target);
void switchRatedByHandOnly(Program& program, const OrderMenuTarget& target);

}  // namespace tesmira
