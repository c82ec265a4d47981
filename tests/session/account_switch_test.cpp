// A seller with two shops logs in as the second in the pane while the
// program runs for the first. Nothing of the first shop may reach the second
// shop's session: not its orders, not its texts, not its retries.

#include <gtest/gtest.h>

#include <algorithm>

#include "settings/settings_store.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using test::gbk;

constexpr const char* firstShopOrders[] = {"3100000000000101", "3100000000000102",
                                           "3100000000000103"};

marketsim::Account secondShop() {
    marketsim::Account account;
    account.loginName = "second";
    account.password = "second5678";
    account.accountName = gbk("第二家店");
    account.numericId = "2208899999";
    return account;
}

// Whether the first shop's login lapsed before the second's, or the second's
// comes in the middle of the first shop's lookup.
struct SwitchCase {
    const char* what;
    bool lapseFirst;
};

class AccountSwitch : public test::ProgramTest, public testing::WithParamInterface<SwitchCase> {
protected:
    void SetUp() override {
        marketsim::Scenario scenario;
        scenario.moreShops = {secondShop()};
        // The first shop's: one due now, and a dozen whose deal times take a
        // lookup of a second each, so that a lookup is under way after login.
        scenario.orders = {order(firstShopOrders[0], 2, false, "甲店买家一"),
                           order(firstShopOrders[1], 10, false, "甲店买家二"),
                           order(firstShopOrders[2], 1, true, "甲店买家三")};
        for (int i = 0; i < 12; ++i)
            scenario.orders.push_back(
                order("31000000000002" + std::to_string(10 + i), 12, false, "甲店买家"));
        // The second shop's: due under its own threshold of 9 days, not under 5.
        for (const char* id : {"3200000000000201", "3200000000000202"}) {
            marketsim::SeedOrder seed = order(id, 7, false, "乙店买家");
            seed.shop = 1;
            scenario.orders.push_back(seed);
        }
        marketsim::SeedOrder rated = order("3200000000000203", 6, true, "乙店差评买家");
        rated.shop = 1;
        scenario.orders.push_back(rated);

        SharedState second;
        second.accountName = secondShop().accountName;
        ASSERT_TRUE(saveRateText(settings.path(), second, RateKind::good, gbk("二店好评")));
        ASSERT_TRUE(saveAutoRateDays(settings.path(), second, 9));
        start(scenario);
    }

    // The requests since `first` that name one of the first shop's orders.
    std::vector<std::string> firstShopRequestsSince(std::size_t first) {
        std::vector<std::string> found;
        const auto requests = marketplace->log().requests();
        for (std::size_t i = first; i < requests.size(); ++i) {
            const std::string& r = requests[i].target + " " + requests[i].body;
            if (r.find("3100000000000") != std::string::npos)
                found.push_back(requests[i].target);
        }
        return found;
    }
};

TEST_P(AccountSwitch, TheSessionStartsAgainForTheOtherShop) {
    std::size_t ratingsBefore = 0, requestsBefore = 0;
    const auto logInAsTheSecondShop = [&] {
        ratingsBefore = marketplace->site().ratingCount();
        requestsBefore = marketplace->log().requests().size();
        submitLogin(secondShop());
    };
    if (GetParam().lapseFirst) {
        logInThroughThePane();
        ASSERT_EQ(shop->state.accountName, marketsim::defaultAccountName());
        loop.advance(60000);  // the due order is rated at the tick
        ASSERT_EQ(marketplace->site().ratingCount(), 1u);
        marketplace->site().expireSessions();
        loop.advance(60000);  // the next tick finds the login lapsed
        ASSERT_TRUE(shop->state.recovery.sessionInterrupted);
        logInAsTheSecondShop();
        loop.runEvents();
    } else {
        bool submitted = false;
        loop.onYield = [&] {
            if (!submitted && shop->state.activity.dealTimesRead == 3) {
                submitted = true;
                logInAsTheSecondShop();
            }
        };
        logInThroughThePane();
        ASSERT_TRUE(submitted);
        loop.onYield = nullptr;
    }
    {
        SharedState& state = shop->state;
        EXPECT_EQ(state.accountName, gbk("第二家店"));
        EXPECT_EQ(window.title, gbk("第二家店"));
        EXPECT_TRUE(tray.tip.starts_with(gbk("第二家店") + "\n")) << tray.tip;
        EXPECT_EQ(state.goodRateText, gbk("二店好评"));
        EXPECT_EQ(state.autoRateDays, 9);
        EXPECT_TRUE(std::find(statusBar.history.begin(), statusBar.history.end(),
                              gbk("已切换到账号 第二家店")) != statusBar.history.end());

        loop.advance(5 * 60000);  // the lookup, then ticks
        EXPECT_EQ(firstShopRequestsSince(requestsBefore), std::vector<std::string>{})
            << "no request of the first shop's orders in the second shop's session";
        const auto ratings = marketplace->site().ratingsFrom(ratingsBefore);
        ASSERT_EQ(ratings.size(), 2u);
        for (const marketsim::PostedRating& rating : ratings) {
            EXPECT_EQ(rating.shop, 1);
            EXPECT_EQ(rating.rateContent, gbk("二店好评"));
        }
        EXPECT_EQ(pendingList.rowCount(), 0);
        EXPECT_EQ(ratedList.column(0), std::vector<std::string>{"3200000000000203"});
        EXPECT_TRUE(state.recovery.ratingRetries.empty());
        EXPECT_FALSE(state.recovery.sessionInterrupted);
        for (const JournalEntry& entry : journal.entries)
            if (entry.orderId.starts_with("3200")) {
                EXPECT_EQ(entry.account, "第二家店");
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, AccountSwitch,
                         testing::Values(SwitchCase{"AfterALapse", true},
                                         SwitchCase{"DuringTheLookup", false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tesmira
