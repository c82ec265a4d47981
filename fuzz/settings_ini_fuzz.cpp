// A settings file that another program or a hand edit has touched: the INI
// reader reads it, and a write into it keeps every other section and value.

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "fuzz_input.h"
#include "settings/ini_text.h"
#include "settings/profile_file.h"
#include "settings/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    fuzz::SlowInputWatch watch(data, size);
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("tesmira-fuzz-" + std::to_string(getpid()) + ".ini");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::vector<std::string> sections = profileSectionNames(file);
    std::vector<std::string> values;
    for (const std::string& section : sections)
        values.push_back(readProfileString(file, section, "AutoRateTime"));

    // A write of one value leaves every other section the reader saw, with
    // its value.
    if (writeProfileString(file, "fuzzed shop", "AutoRateTime", "7")) {
        fuzz::require(readProfileString(file, "fuzzed shop", "AutoRateTime") == "7",
                      "a written value reads back");
        const std::vector<std::string> after = profileSectionNames(file);
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (!isValidSectionName(sections[i]) || sameIniName(sections[i], "fuzzed shop"))
                continue;
            fuzz::require(std::find(after.begin(), after.end(), sections[i]) != after.end(),
                          "no other section is lost");
            fuzz::require(readProfileString(file, sections[i], "AutoRateTime") == values[i],
                          "no other section's value changes");
        }
    }
    return 0;
}
