// Accounts whose names the Windows functions would fold into one section, or
// whose name is a file of the program's own, keep settings of their own; a
// name that is its account's alone is kept as it stands, so that the files a
// seller copies from the Windows version read as before.

#include "settings/settings_name.h"

#include <gtest/gtest.h>

#include "settings/profile_file.h"
#include "settings/settings_file.h"
#include "settings/settings_paths.h"
#include "settings/settings_store.h"
#include "support/gbk_text.h"
#include "support/temporary_directory.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;
using test::gbk;

class SettingsName : public testing::Test {
protected:
    // The account as a session starts it: its settings name, then its files.
    SharedState logIn(std::string_view name) {
        SharedState state;
        state.accountName = name;
        state.settingsName = settingsNameFor(dir, name);
        loadRateTexts(dir, state);
        loadAutoRateDays(dir, state);
        return state;
    }
    test::TemporaryDirectory directory;
    const fs::path& dir = directory.path();
};

TEST_F(SettingsName, AccountsTheWindowsFunctionsWouldMergeKeepTheirOwnSettings) {
    struct Case {
        const char* what;
        std::string first, second;
    };
    const Case cases[] = {
        {"letters in another case", "SHOP", "shop"},
        {"spaces around the name", gbk("星光小店"), gbk(" 星光小店 ")},
        {"a name of two dots", "..", " .. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        SharedState first = logIn(c.first);
        SharedState second = logIn(c.second);
        EXPECT_EQ(first.settingsName, c.first) << "the first keeps its name";
        EXPECT_NE(second.settingsName, c.second);
        ASSERT_TRUE(saveAutoRateDays(dir, first, 8));
        ASSERT_TRUE(saveAutoRateDays(dir, second, 3));
        ASSERT_TRUE(saveRateText(dir, first, RateKind::good, "first"));
        ASSERT_TRUE(saveRateText(dir, second, RateKind::good, "second"));
        ASSERT_TRUE(saveBadRatePreset(dir, first, "1001", "first's"));

        // Another run, the other account first this time: each its own.
        SharedState secondAgain = logIn(c.second);
        SharedState firstAgain = logIn(c.first);
        EXPECT_EQ(firstAgain.settingsName, c.first);
        EXPECT_EQ(secondAgain.settingsName, second.settingsName);
        EXPECT_EQ(firstAgain.autoRateDays, 8);
        EXPECT_EQ(secondAgain.autoRateDays, 3);
        EXPECT_EQ(firstAgain.goodRateText, "first");
        EXPECT_EQ(secondAgain.goodRateText, "second");
        EXPECT_EQ(readBadRatePreset(dir, secondAgain, "1001"), "");
        EXPECT_FALSE(fs::exists(dir.parent_path() / "first")) << "nothing outside the folder";
    }
}

// An account named Config would have Config.ini as its preset file.
TEST_F(SettingsName, AnAccountNamedAsTheProgramsFileHasFilesOfItsOwn) {
    SharedState other = logIn(gbk("乙店"));
    ASSERT_TRUE(saveAutoRateDays(dir, other, 9));
    for (const char* name : {"Config", "CONFIG"}) {
        SharedState config = logIn(name);
        EXPECT_NE(config.settingsName, name);
        ASSERT_TRUE(saveBadRatePreset(dir, config, "1001", "preset"));
        ASSERT_TRUE(saveAutoRateDays(dir, config, 4));
    }
    EXPECT_EQ(readProfileString(dir / "Config.ini", gbk("乙店"), gbk("自动评价时间")), "9");
    EXPECT_EQ(profileSectionNames(dir / "Config.ini").size(), 3u) << "乙店 and the two Configs";
    EXPECT_EQ(readBadRatePreset(dir, logIn("Config"), "1001"), "preset");
}

// Settings copied from the Windows version: the section, as that version
// wrote it, is its account's; the files keep their names.
TEST_F(SettingsName, SettingsFromWindowsReadUnderTheAccountsOwnName) {
    ASSERT_TRUE(replaceFile(dir / "Config.ini",
                            "[" + gbk("星光小店") + "]\r\n" + gbk("自动评价时间") + "=7\r\n"));
    ASSERT_TRUE(replaceFile(dir / fs::path("星光小店_好评 .TXT"), gbk("多谢惠顾")));
    SharedState spaced = logIn(gbk(" 星光小店 "));
    EXPECT_NE(spaced.settingsName, gbk(" 星光小店 ")) << "the section was written by another";
    EXPECT_EQ(spaced.autoRateDays, 5);
    SharedState shop = logIn(gbk("星光小店"));
    EXPECT_EQ(shop.settingsName, gbk("星光小店"));
    EXPECT_EQ(shop.autoRateDays, 7);
    EXPECT_EQ(shop.goodRateText, gbk("多谢惠顾"));
}

}  // namespace
}  // namespace tesmira
