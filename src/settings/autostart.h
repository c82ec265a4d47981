#pragma once
// Starting with the seller's desktop session, the XDG way: an entry in
// ~/.config/autostart that runs the program hidden in the tray.

#include <filesystem>
#include <string>

namespace tesmira {

// The desktop entry's id, the same for the menu entry and the icon.
inline constexpr const char* applicationId = "io.github.tesmira.Tesmira";

// $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path userConfigDirectory();

// <configDirectory>/autostart/<id>.desktop
std::filesystem::path autostartEntryPath(const std::filesystem::path& configDirectory);

// The entry's text: the program, hidden in the tray.
std::string autostartEntryText();

bool autostartEnabled(const std::filesystem::path& configDirectory);
// Writes or removes the entry; false when that failed.
bool setAutostart(const std::filesystem::path& configDirectory, bool enabled);

}  // namespace tesmira
