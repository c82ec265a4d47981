#pragma once
// What belongs to the program as a whole rather than to one shop: the shops
// it runs, in the order the seller sees them, the tray that speaks for all
// of them, the window and the settings folder. The journal and the log are
// the program's too; each shop reaches them through its controls.

#include <filesystem>
#include <string>
#include <vector>

#include "core/shop.h"

namespace tesmira {

struct Program {
    Program(TrayIcon& tray, ProgramWindow& mainWindow, std::filesystem::path settings)
        : trayIcon(tray), window(mainWindow), settingsDirectory(std::move(settings)) {}

    std::vector<Shop*> shops;
    TrayIcon& trayIcon;
    // The window as a whole: its end ends the process.
    ProgramWindow& window;
    std::filesystem::path settingsDirectory;
    // The shops' accounts as Config.ini remembers them for the next start.
    std::vector<std::string> rememberedShops;
    bool ended = false;
    // Started hidden in the tray (the session's autostart): one balloon asks
    // for the logins the shops wait for.
    bool startedHidden = false;
    // What the tray last showed, so that nothing shown already is written again.
    struct Shown {
        std::string tip;
        bool working = false;
        bool once = false;  // shown at all
        bool loginBalloon = false;
    } shown;
};

}  // namespace tesmira
