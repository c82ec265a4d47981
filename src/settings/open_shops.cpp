#include "settings/open_shops.h"

#include <algorithm>
#include <charconv>

#include "settings/profile_file.h"
#include "settings/settings_paths.h"

namespace tesmira {
namespace {

constexpr std::string_view countKey = "shops";
// More than any seller opens; a count beyond it was not written by the program.
constexpr int mostShops = 100;

std::string shopKey(int number) {
    return "shop" + std::to_string(number);
}

// The value keeps the name as it stands: one pair of quotes around it is
// taken off on reading, spaces inside them stay.
std::string inQuotes(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

}  // namespace

std::vector<std::string> loadOpenShops(const std::filesystem::path& settingsDirectory) {
    const std::filesystem::path config = configFilePath(settingsDirectory);
    const std::string countText = readProfileString(config, openShopsSection, countKey);
    int count = 0;
    std::from_chars(countText.data(), countText.data() + countText.size(), count);
    std::vector<std::string> names;
    for (int number = 1; number <= std::clamp(count, 0, mostShops); ++number) {
        std::string name = readProfileString(config, openShopsSection, shopKey(number));
        if (!name.empty() && std::ranges::find(names, name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

bool saveOpenShops(const std::filesystem::path& settingsDirectory,
                   const std::vector<std::string>& accountNames) {
    const std::filesystem::path config = configFilePath(settingsDirectory);
    const std::string countText = readProfileString(config, openShopsSection, countKey);
    int written = 0;
    std::from_chars(countText.data(), countText.data() + countText.size(), written);
    const int count = static_cast<int>(accountNames.size());
    bool saved = true;
    for (int number = 1; number <= count; ++number)
        saved = writeProfileString(config, openShopsSection, shopKey(number),
                                   inQuotes(accountNames[number - 1])) &&
                saved;
    // The names of shops closed since are cleared, not left for a later count.
    for (int number = count + 1; number <= std::clamp(written, 0, mostShops); ++number)
        saved = writeProfileString(config, openShopsSection, shopKey(number), "") && saved;
    return writeProfileString(config, openShopsSection, countKey, std::to_string(count)) && saved;
}

}  // namespace tesmira
