// The shops open at the last run, in the program's own section of
// Config.ini: the names come back as they were written, in the bar's order;
// closing shops clears their keys; the accounts' sections, and an account
// named as the section, are left alone.

#include "settings/open_shops.h"

#include <gtest/gtest.h>

#include "settings/profile_file.h"
#include "settings/settings_file.h"
#include "settings/settings_name.h"
#include "settings/settings_paths.h"
#include "settings/settings_store.h"
#include "support/gbk_text.h"
#include "support/temporary_directory.h"

namespace tesmira {
namespace {

using test::gbk;

class OpenShops : public testing::Test {
protected:
    test::TemporaryDirectory directory;
    const std::filesystem::path& dir = directory.path();
    std::filesystem::path config() const { return configFilePath(dir); }
};

TEST_F(OpenShops, NamesComeBackAsWrittenInTheBarsOrder) {
    EXPECT_TRUE(loadOpenShops(dir).empty()) << "no Config.ini yet";
    const std::vector<std::string> names = {gbk(" 星光小店 "), "SHOP", "a=b;c", gbk("月光小铺")};
    ASSERT_TRUE(saveOpenShops(dir, names));
    EXPECT_EQ(loadOpenShops(dir), names);

    // Fewer shops: the keys of the shops closed since are cleared.
    ASSERT_TRUE(saveOpenShops(dir, {names[3]}));
    EXPECT_EQ(loadOpenShops(dir), std::vector<std::string>{names[3]});
    EXPECT_EQ(readProfileString(config(), openShopsSection, "shop2"), "");
    EXPECT_EQ(readProfileString(config(), openShopsSection, "shop4"), "");
    ASSERT_TRUE(saveOpenShops(dir, {}));
    EXPECT_TRUE(loadOpenShops(dir).empty());
}

TEST_F(OpenShops, ASectionEditedByHandReadsWhatMakesSense) {
    struct Case {
        const char* what;
        std::string section;
        std::vector<std::string> shops;
    };
    const Case cases[] = {
        {"a count past the names", "shops=3\nshop1=A\nshop3=C\n", {"A", "C"}},
        {"names past the count", "shops=1\nshop1=A\nshop2=B\n", {"A"}},
        {"one name twice", "shops=2\nshop1=A\nshop2=A\n", {"A"}},
        {"no count", "shop1=A\n", {}},
        {"a count that is no number", "shops=x\nshop1=A\n", {}},
        {"a negative count", "shops=-4\nshop1=A\n", {}},
        {"a count beyond any seller's", "shops=999999999999\nshop1=A\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(replaceFile(config(), "[Tesmira]\n" + c.section));
        EXPECT_EQ(loadOpenShops(dir), c.shops);
    }
}

TEST_F(OpenShops, TheAccountsSettingsAndTheSectionKeepApart) {
    SharedState shop;
    shop.accountName = gbk("星光小店");
    shop.settingsName = settingsNameFor(dir, shop.accountName);
    ASSERT_TRUE(saveAutoRateDays(dir, shop, 9));
    ASSERT_TRUE(saveOpenShops(dir, {shop.accountName}));

    // An account named as the section keeps its settings elsewhere.
    for (const char* name : {"Tesmira", "TESMIRA"}) {
        SCOPED_TRACE(name);
        SharedState named;
        named.accountName = name;
        named.settingsName = settingsNameFor(dir, name);
        EXPECT_NE(named.settingsName, name);
        ASSERT_TRUE(saveAutoRateDays(dir, named, 3));
        SharedState again;
        again.accountName = name;
        again.settingsName = settingsNameFor(dir, name);
        loadAutoRateDays(dir, again);
        EXPECT_EQ(again.autoRateDays, 3);
    }
    EXPECT_EQ(loadOpenShops(dir), std::vector<std::string>{shop.accountName});
    SharedState reread;
    reread.accountName = shop.accountName;
    reread.settingsName = settingsNameFor(dir, reread.accountName);
    loadAutoRateDays(dir, reread);
    EXPECT_EQ(reread.autoRateDays, 9);
}

}  // namespace
}  // namespace tesmira
