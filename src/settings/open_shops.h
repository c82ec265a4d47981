#pragma once
// The shops the seller had open when the program last ran: their account
// names only (no session outlives the program), in the order of the bar, in
// a section of Config.ini that is the program's own, which the Windows
// version never reads.

#include <filesystem>
#include <string>
#include <vector>

namespace tesmira {

// The section's name; an account of that name keeps its settings under a
// name of its own.
inline constexpr std::string_view openShopsSection = "Tesmira";

std::vector<std::string> loadOpenShops(const std::filesystem::path& settingsDirectory);
// False when Config.ini could not be written.
bool saveOpenShops(const std::filesystem::path& settingsDirectory,
                   const std::vector<std::string>& accountNames);

}  // namespace tesmira
