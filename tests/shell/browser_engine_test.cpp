/*
 * Checks, with one table for each function, how an engine version string yields a major version
 * and how that version yields an emulation value.
 */
#include "shell/browser_engine.h"

#include <gtest/gtest.h>

namespace tesmira {
namespace {

// Only the field between the first two dots is read. Fewer than two dots, an empty field, or a
// field not starting with a digit gives 0, while leading digits still count, so "9.8rc.2" gives 8.
TEST(BrowserEngine, VersionIsTheFieldBetweenTheFirstTwoDots) {
    const std::pair<std::string_view, std::int32_t> cases[] = {
        {"9.11.9600.19180", 11},
        {"9.10.9200.16384", 10},
        {"9.0.8112.16421", 0},
        {"8.0.6001.18702", 0},
        {"9.11", 0},
        {"", 0},
        {"11", 0},
        {"9..1", 0},
        {"9.x1.2", 0},
        {"9.8rc.2", 8},
    };
    for (const auto& [text, version] : cases) {
        EXPECT_EQ(browserEngineVersionOf(text), version) << '"' << text << '"';
    }
}

TEST(BrowserEngine, EmulationValueFollowsTheVersion) {
    // Versions 10 and 11 map to 10000, 9 to 9999 and 8 to 8888; anything below 8, including 0 and
    // negatives, gives no value.
    const std::pair<std::int32_t, std::optional<std::uint32_t>> cases[] = {
        {11, 10000},       {10, 10000},       {9, 9999},          {8, 8888},
        {7, std::nullopt}, {0, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& [version, value] : cases) {
        EXPECT_EQ(browserEmulationValue(version), value) << version;
    }
    EXPECT_EQ(browserEmulationValue(browserEngineVersionOf("9.11.9600.19180")), 10000u);
    EXPECT_FALSE(browserEmulationValue(browserEngineVersionOf("9.0.8112.16421")).has_value());
}

}  // namespace
}  // namespace tesmira
