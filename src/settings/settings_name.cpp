#include "settings/settings_name.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "settings/ini_text.h"
#include "settings/open_shops.h"
#include "settings/profile_file.h"
#include "settings/settings_paths.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

// The program's own file and section: an account named so would share one
// of them.
bool namesAProgramFile(std::string_view accountName) {
    return sameIniName(accountName, "Config") || sameIniName(accountName, openShopsSection);
}

// The value keeps the name as it stands: one pair of quotes around it is
// taken off on reading, spaces inside them stay.
std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

}  // namespace

std::string ownSettingsName(std::string_view accountName) {
    // FNV-1a over the name's bytes: stable across runs and machines.
    std::uint32_t hash = 2166136261u;
    for (const char c : accountName) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", hash);
    return std::string(accountName) + "~" + digits;
}

std::string settingsNameFor(const std::filesystem::path& settingsDirectory,
                            std::string_view accountName) {
    if (namesAProgramFile(accountName))
        return ownSettingsName(accountName);
    if (!isValidSectionName(accountName))
        return std::string(accountName);  // no section at all: its writes fail as they did
    const std::filesystem::path config = configFilePath(settingsDirectory);
    const std::string owner = readProfileString(config, accountName, gbk::accountOwnerKey);
    if (owner == accountName)
        return std::string(accountName);
    if (!owner.empty())
        return ownSettingsName(accountName);
    const std::vector<std::string> sections = profileSectionNames(config);
    const auto section = std::find_if(sections.begin(), sections.end(), [&](const std::string& s) {
        return sameIniName(s, accountName);
    });
    // A section another spelling wrote is that account's.
    if (section != sections.end() && *section != accountName)
        return ownSettingsName(accountName);
    writeProfileString(config, accountName, gbk::accountOwnerKey, quoted(accountName));
    return std::string(accountName);
}

}  // namespace tesmira
