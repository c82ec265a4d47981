/*
 * Reads and writes the desktop session's autostart entry: a .desktop file named after
 * applicationId in the autostart folder of the user's config directory. Autostart counts as on
 * whenever that file exists, and setAutostart writes or removes it.
 */
#include "settings/autostart.h"

#include <cstdlib>
#include <system_error>

#include "settings/settings_file.h"

namespace tesmira {

std::filesystem::path userConfigDirectory() {
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    // An unset or empty XDG_CONFIG_HOME falls back to HOME/.config; with no HOME either, the
    // result is the relative path .config.
    if (configured != nullptr && *configured != '\0')
        return configured;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : "") / ".config";
}

std::filesystem::path autostartEntryPath(const std::filesystem::path& configDirectory) {
    return configDirectory / "autostart" / (std::string(applicationId) + ".desktop");
}

// Desktop entries are UTF-8 by their standard, not GBK as the program's texts.
std::string autostartEntryText() {
    return std::string(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Tesmira\n"
               "Comment=Keeps a Taobao seller's buyer ratings up to date\n"
               "Comment[zh_CN]=自动为淘宝卖家评价买家\n"
               "Exec=tesmira --background\n"
               "Icon=") +
           applicationId +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool autostartEnabled(const std::filesystem::path& configDirectory) {
    std::error_code error;
    // The error_code overload keeps a failed check from throwing; any such error reads as not
    // enabled.
    return std::filesystem::exists(autostartEntryPath(configDirectory), error);
}

bool setAutostart(const std::filesystem::path& configDirectory, bool enabled) {
    const std::filesystem::path entry = autostartEntryPath(configDirectory);
    std::error_code error;
    if (!enabled) {
        // Removing a file that is already missing sets no error, so turning autostart off twice
        // still succeeds.
        std::filesystem::remove(entry, error);
        return !error;
    }
    std::filesystem::create_directories(entry.parent_path(), error);
    return replaceFile(entry, autostartEntryText());
}

}  // namespace tesmira
