// The program remembers its shops for the next start: the accounts logged
// in, or awaited, in the bar's order, once each; a Config.ini that cannot
// be written is said once, and tried again at the next change.

#include "shell/lifecycle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "settings/open_shops.h"
#include "settings/settings_paths.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"
#include "support/write_protection.h"

namespace tesmira {
namespace {

using test::gbk;

class RememberedShops : public test::ProgramTest {
protected:
    void SetUp() override { startOffline(); }

    long warnings() const {
        return std::ranges::count_if(log.lines, [](const std::string& line) {
            return line.starts_with("warning Config.ini could not be written");
        });
    }
};

TEST_F(RememberedShops, TheAccountsOfTheBarAreRememberedAsTheyChange) {
    rememberOpenShops(*program);
    EXPECT_TRUE(loadOpenShops(settings.path()).empty()) << "a shop with no account yet";
    shop->state.awaitedAccount = gbk("月光小铺");
    rememberOpenShops(*program);
    EXPECT_EQ(loadOpenShops(settings.path()), std::vector<std::string>{gbk("月光小铺")});
    // Logged in to another account than the one awaited: that one is open now.
    shop->state.accountName = gbk("星光小店");
    rememberOpenShops(*program);
    EXPECT_EQ(loadOpenShops(settings.path()), std::vector<std::string>{gbk("星光小店")});
    EXPECT_EQ(warnings(), 0);
}

TEST_F(RememberedShops, AFailedWriteIsSaidOnceAndTriedAgainAtTheNextChange) {
    shop->state.accountName = gbk("星光小店");
    {
        test::WriteProtection readOnly(settings.path(), std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
        rememberOpenShops(*program);
        rememberOpenShops(*program);
        EXPECT_EQ(warnings(), 1);
    }
    EXPECT_TRUE(loadOpenShops(settings.path()).empty());
    shop->state.accountName = gbk("月光小铺");
    rememberOpenShops(*program);
    EXPECT_EQ(loadOpenShops(settings.path()), std::vector<std::string>{gbk("月光小铺")});
    EXPECT_EQ(warnings(), 1);
}

}  // namespace
}  // namespace tesmira
