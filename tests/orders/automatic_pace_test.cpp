// The tick as a seller would have it: several good texts picked at random,
// buyers it leaves to the seller, and ratings spaced like a person's, the
// orders nearest their deadline first.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "orders/rating_schedule.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "shell/window_chrome.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"
#include "text/gbk_conversion.h"

namespace tesmira {
namespace {

using test::gbk;

class AutomaticPace : public test::ProgramTest {
protected:
    // Due orders with days left from 0.1 to 4.5, and one far from its end;
    // the buyers' names in UTF-8.
    void startWith(std::vector<std::pair<double, const char*>> orders) {
        marketsim::Scenario scenario;
        int n = 0;
        for (const auto& [days, buyer] : orders)
            scenario.orders.push_back(
                order("31000000000000" + std::to_string(10 + n++), days, false, buyer));
        start(scenario);
        logInThroughThePane();
        ASSERT_EQ(pendingList.rowCount(), static_cast<int>(orders.size()));
    }

    std::vector<std::string> postedOrders() const {
        std::vector<std::string> ids;
        for (const marketsim::PostedRating& rating : marketplace->site().ratings())
            ids.push_back(rating.orderId);
        return ids;
    }
};

// A tick spaces its ratings 3 to 10 seconds apart, starting with the order
// nearest its deadline wherever its row stands; the seller's input in a pause
// runs at once.
TEST_F(AutomaticPace, RatingsComeSpacedTheNearestDeadlineFirst) {
    startWith({{3, "三天"}, {0.1, "快到期"}, {4.5, "四天半"}, {1, "一天"}, {12, "还早"}});
    // Rows not in the order of their days left, as a resync's new rows stand.
    pendingList.sortRows(PendingColumn::buyerName,
                         [](std::string_view a, std::string_view b) { return a < b; });

    bool ranAtOnce = false;
    bool asked = false;
    loop.onYield = [&] {
        if (!asked && journal.entries.size() == 1) {
            asked = true;
            // A copy of an order number from the order menu, mid-tick.
            pendingList.select({0});
            ranAtOnce = handlers.run(handlerOf([this] {
                if (auto target = openMenuOver(ListRole::pending))
                    copyOrderNumber(*shop, *target);
            }));
        }
    };
    loop.advance(60000);
    loop.onYield = nullptr;

    const std::vector<std::string> posted = postedOrders();
    ASSERT_EQ(posted.size(), 4u);
    EXPECT_EQ(posted.front(), "3100000000000011") << "0.1 days left goes first";
    EXPECT_EQ(posted.back(), "3100000000000012") << "4.5 days left goes last";
    ASSERT_EQ(journal.entries.size(), 4u);
    for (std::size_t i = 1; i < journal.entries.size(); ++i) {
        const std::int64_t gap = journal.entries[i].time - journal.entries[i - 1].time;
        EXPECT_GE(gap, 3) << i;
        EXPECT_LE(gap, 10) << i;
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ranAtOnce) << "the menu's command ran in the tick's pause";
}

// A tick that falls due while one is rating waits for it: the two never rate
// side by side, and the waiting one runs once the first ends.
TEST_F(AutomaticPace, ATickDueMeanwhileWaitsForTheRunningOne) {
    std::vector<std::pair<double, const char*>> orders;
    for (int i = 0; i < 12; ++i)
        orders.push_back({1 + i * 0.1, "买家"});
    startWith(orders);
    loop.advance(60000 + 60000);  // a dozen ratings take longer than a minute
    std::vector<std::string> posted = postedOrders();
    std::set<std::string> once(posted.begin(), posted.end());
    EXPECT_EQ(posted.size(), 12u);
    EXPECT_EQ(once.size(), posted.size()) << "no order posted twice";
    EXPECT_EQ(pendingList.rowCount(), 0);
    EXPECT_FALSE(shop->state.autoRateRunning);
}

// Each good rating takes one of the account's texts at random; the journal
// holds the one posted.
TEST_F(AutomaticPace, GoodRatingsTakeEachOfTheTextsAndTheJournalKeepsWhichOne) {
    std::vector<std::pair<double, const char*>> orders;
    for (int i = 0; i < 24; ++i)
        orders.push_back({1 + i * 0.1, "买家"});
    // The settings first, for the login to load them.
    const std::vector<std::string> texts = {gbk("谢谢惠顾"), gbk("欢迎再来\r\n祝您愉快"),
                                            gbk("好评")};
    SharedState account;
    account.accountName = marketsim::defaultAccountName();
    ASSERT_TRUE(saveGoodTexts(settings.path(), account, texts));
    startWith(orders);
    ASSERT_EQ(shop->state.moreGoodRateTexts.size(), 2u);
    shop->state.random.seed(7);
    loop.advance(5 * 60000);

    std::set<std::string> used;
    const auto ratings = marketplace->site().ratings();
    ASSERT_EQ(ratings.size(), 24u);
    for (std::size_t i = 0; i < ratings.size(); ++i) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), ratings[i].rateContent), texts.end());
        EXPECT_EQ(journal.entries[i].text, utf8FromGbkReplacing(ratings[i].rateContent));
        used.insert(ratings[i].rateContent);
    }
    EXPECT_EQ(used.size(), texts.size()) << "every text is used";
}

// Texts saved by an editor in UTF-8 or as "Unicode" go out as the seller
// wrote them; a file whose text cannot be posted as written posts nothing,
// and the state line names it until the seller mends it.
TEST_F(AutomaticPace, TextFilesGoOutAsWrittenOrNotAtAll) {
    const std::filesystem::path good = settings.path() / "星光小店_好评 .TXT";
    ASSERT_TRUE(replaceFile(good, "\xEF\xBB\xBF感谢支持！"));
    ASSERT_TRUE(replaceFile(settings.path() / "星光小店_不自动评价买家.TXT", "老赖\n"));
    startWith({{1, "好买家"}, {2, "老赖"}});
    loop.advance(60000);
    ASSERT_EQ(marketplace->site().ratings().size(), 1u) << "the listed buyer matched";
    EXPECT_EQ(marketplace->site().ratings()[0].rateContent, gbk("感谢支持！"));

    ASSERT_TRUE(replaceFile(good, std::string("好评\0\0", 8)));
    loadRateTexts(settings.path(), shop->state);
    handle(handlerOf([] {}));
    const std::string noText =
        gbk("好评内容无法使用（星光小店_好评 .TXT 含有零字节），自动评价暂停。");
    EXPECT_EQ(statusBar.parts[1], noText);
    EXPECT_FALSE(tray.working);
    shop->state.handRatedBuyers.clear();  // its order falls to the tick too
    loop.advance(120000);
    EXPECT_EQ(marketplace->site().ratings().size(), 1u) << "nothing posted changed";
    pendingList.select({0});
    doubleClick(ListRole::pending);
    EXPECT_EQ(statusBar.parts[1], gbk("没有可用的好评内容，未评价：星光小店_好评 .TXT 含有零字节"));
    EXPECT_EQ(marketplace->site().ratings().size(), 1u);
}

// A listed buyer's due order is left to the seller: its row is marked and
// stays; a rating by hand goes through; taken off the list, the tick rates.
TEST_F(AutomaticPace, BuyersOnTheListAreLeftToTheSeller) {
    startWith({{1, "老赖"}, {2, "好买家"}, {0.5, "老赖"}});
    const auto target = [&](int row) {
        pendingList.select({row});
        return *openMenuOver(ListRole::pending);
    };
    const int listed = pendingList.findRow("3100000000000010");
    ASSERT_FALSE(allRatedByHandOnly(*shop, target(listed)));
    handle(handlerOf([&] { switchRatedByHandOnly(*shop, target(listed), true); }));
    EXPECT_EQ(statusBar.parts[1], gbk("已加入不自动评价名单：1 位买家"));
    EXPECT_TRUE(allRatedByHandOnly(*shop, target(listed)));

    loop.advance(60000);
    EXPECT_EQ(postedOrders(), std::vector<std::string>{"3100000000000011"});
    ASSERT_EQ(pendingList.rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(pendingList.rowNote(row), gbk("该买家在不自动评价名单中，请手动评价。"));

    SharedState nextRun;
    nextRun.accountName = shop->state.accountName;
    loadHandRatedBuyers(settings.path(), nextRun);
    EXPECT_EQ(nextRun.handRatedBuyers, std::set<std::string>{gbk("老赖")});

    pendingList.select({pendingList.findRow("3100000000000012")});
    doubleClick(ListRole::pending);
    EXPECT_EQ(postedOrders().size(), 2u) << "a rating by hand is not affected";

    switchRatedByHandOnly(*shop, target(pendingList.findRow("3100000000000010")), false);
    EXPECT_EQ(pendingList.rowNote(0), "");
    loop.advance(60000);
    EXPECT_EQ(postedOrders().size(), 3u);
    EXPECT_EQ(pendingList.rowCount(), 0);
}

}  // namespace
}  // namespace tesmira
