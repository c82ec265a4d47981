#pragma once
// The measured processes of the desktop bench's tray figures: the program
// hidden in the tray after login, and a bare QWebEngineView holding the same
// page. Each says its process tree's memory once it is idle, then reloads the
// page `reloads` times as the refresh timer does and says the processor time
// they took and the memory after them.

#include <QString>
#include <string>

namespace tesmira::bench {

// Lines: "unique KB", "anonymous KB", "processes N", then "cpu-us
// MICROSECONDS-PER-RELOAD", "unique-after KB", "anonymous-after KB".
// `shops`: logged in side by side, each added as "添加店铺" adds it; every
// shop's pane reloads at each refresh.
int programInTheTray(int port, int httpPort, const std::string& caFile, int reloads, int shops = 1);
int bareViewHoldingThePage(const QString& address, const std::string& caFile, int reloads);

}  // namespace tesmira::bench
