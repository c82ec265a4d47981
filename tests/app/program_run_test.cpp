// The program end to end without a window: the seller's login in the pane,
// the session, the lists, the deadlines, the ratings, against the simulated
// marketplace over HTTPS on the test's clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "orders/deadline_lookup.h"
#include "orders/rating_schedule.h"
#include "orders/sold_orders_query.h"
#include "pages/account_profile.h"
#include "pages/sold_orders_page.h"
#include "rating/rating_commands.h"
#include "rating/submit_rating.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "shell/lifecycle.h"
#include "shell/login_watcher.h"
#include "shell/rating_switches.h"
#include "shell/session_start.h"
#include "shell/window_chrome.h"
#include "support/gbk_text.h"
#include "support/marketplace_fixture.h"
#include "support/program_fixture.h"
#include "text/decimal_text.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

using test::gbk;
using MemoryConfirmationReply = test::MemoryConfirmation::Reply;

// Collects every logged request whose path equals the given one, in the order the marketplace
// logged them, so front() is the first such request and back() the latest. The match ignores the
// query string: a target of "/trade/itemlist/list_sold_items.htm?commentStatus=I_HAS_NOT_COMMENT"
// still matches the bare path.
std::vector<marketsim::LoggedRequest> requestsTo(const marketsim::Marketplace& marketplace,
                                                 const std::string& path) {
    std::vector<marketsim::LoggedRequest> found;
    // The log is reached through a const_cast, so the helper can take the marketplace by const
    // reference.
    for (auto& logged : const_cast<marketsim::Marketplace&>(marketplace).log().requests()) {
        if (logged.path() == path)
            found.push_back(logged);
    }
    // Each match is returned as a copy, so later traffic does not change what a test already
    // holds.
    return found;
}

// Fixture for the tests that seed the marketplace with the same 37 sample orders and compute their
// expected lists from that member.
class ProgramRun : public test::ProgramTest {
protected:
    // The expected lists are derived from this member, so it must stay the same vector that
    // startWithOrders hands to the scenario.
    std::vector<marketsim::SeedOrder> orders = marketsim::Scenario::sampleOrders(37);

    // Only starts the program and marketplace; the login happens in each test through
    // logInThroughThePane, after this call.
    void startWithOrders() {
        marketsim::Scenario scenario;
        scenario.orders = orders;
        start(scenario);
    }
};

TEST_F(ProgramRun, BeforeLoginThePaneShowsTheLoginForm) {
    startWithOrders();
    EXPECT_NE(pane->address().find("/member/login.jhtml"), std::string::npos);
    EXPECT_TRUE(pane->visible);
    // A count of one means the login page got exactly one injected script before any login.
    EXPECT_EQ(pane->scripts.size(), 1u) << "the switch to the password form";
    EXPECT_EQ(statusBar.parts[1], gbk("请登录卖家帐号，自动评价尚未开始。"));
    // The tray tip mirrors the status bar's second part, which holds the current message.
    EXPECT_EQ(tray.tip, statusBar.parts[1]);
    EXPECT_FALSE(pendingList.visible());
    EXPECT_FALSE(window.settingsEnabled);
}

TEST_F(ProgramRun, TheHomePageStartsTheSession) {
    startWithOrders();
    logInThroughThePane();
    const SharedState& state = shop->state;
    EXPECT_EQ(state.accountName, marketsim::defaultAccountName());
    EXPECT_EQ(state.sellerNumId, "2208812345");
    EXPECT_EQ(state.goodRateText, gbk("欢迎光临！"));
    EXPECT_EQ(state.badRateText, gbk("互相的！"));
    EXPECT_EQ(state.autoRateDays, 5);
    // The defaults are saved to a per-account file under the settings path, named from the account
    // name; the file is read back, not the in-memory state.
    EXPECT_EQ(readFileOrEmpty(settings.path() / "星光小店_好评 .TXT"), gbk("欢迎光临！"))
        << "the defaults are written on the first login";
    EXPECT_TRUE(state.avatarImage.starts_with("\x89PNG"));
    // The size and the three bytes at offset 62 are spot checks; the next line pins the whole icon
    // to what buildWindowIcon makes from the avatar's pixels.
    ASSERT_EQ(window.icon.size(), 3262u);
    EXPECT_EQ(window.icon.substr(62, 3), "\x20\x80\xF0") << "the avatar's pixels";
    EXPECT_EQ(window.icon, buildWindowIcon(pictures.iconPixels(state.avatarImage)));
    EXPECT_EQ(tray.icon, window.icon);
    EXPECT_EQ(tray.tip,
              gbk("星光小店\n自动评价运行中：上次读取 09:00，下次读取 09:30，今日已评价 0 个"));
    EXPECT_TRUE(tray.working);
    EXPECT_EQ(window.title, state.accountName);
    EXPECT_EQ(window.titleLabel, state.accountName);
    EXPECT_TRUE(window.settingsEnabled);
    EXPECT_FALSE(pane->visible) << "the home page's navigation hid the pane";
    EXPECT_TRUE(pendingList.visible() && ratedList.visible() && window.captionsVisible);
    // The first sold-orders query asks for page 1 under the seller number read at session start.
    EXPECT_EQ(requestsTo(*marketplace, "/trade/itemlist/list_sold_items.htm").front().body,
              soldOrdersQueryBody(1, "2208812345"));
}

TEST_F(ProgramRun, ThreePagesOfOrdersFillTheListsAndTheDeadlines) {
    startWithOrders();
    // Taken before the login so that the pauses of the deadline lookup, which runs inside the
    // login, fall within the measured time.
    const std::int64_t before = loop.nowMs();
    logInThroughThePane();

    const auto queries = requestsTo(*marketplace, "/trade/itemlist/list_sold_items.htm");
    // The 37 sample orders are read in exactly three query pages, each asking for orders not yet
    // rated by the seller.
    ASSERT_EQ(queries.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(queries[page - 1].body, soldOrdersQueryBody(page, "2208812345"));
        EXPECT_EQ(queries[page - 1].target,
                  "/trade/itemlist/list_sold_items.htm?commentStatus=I_HAS_NOT_COMMENT");
    }

    // Orders the buyer has already rated go to the rated list, all others to the pending list,
    // each keeping the marketplace's listing order.
    std::vector<std::string> pendingIds, ratedIds;
    for (const auto& order : orders)
        (order.buyerRated ? ratedIds : pendingIds).push_back(order.orderId);
    // Rows go in at the top, page after page; the sort by deal time then puts
    // the oldest deal first, which is the order the marketplace listed last.
    std::reverse(ratedIds.begin(), ratedIds.end());
    std::reverse(pendingIds.begin(), pendingIds.end());
    // Column 0 holds the order ids.
    EXPECT_EQ(ratedList.column(0), ratedIds);
    EXPECT_EQ(pendingList.column(0), pendingIds);
    EXPECT_EQ(ratedList.column(2), std::vector<std::string>(ratedIds.size(), gbk("买家已评价")));

    // One detail page per listed order: the pending list's first, which
    // automatic rating waits for, then the rated list's.
    const auto details = requestsTo(*marketplace, "/trade/detail/trade_order_detail.htm");
    // Every listed order, pending or rated, gets one detail page.
    const std::size_t listed = pendingIds.size() + ratedIds.size();
    ASSERT_EQ(details.size(), listed) << "one detail page per listed order";
    for (std::size_t i = 0; i < details.size(); ++i) {
        // The first pendingIds.size() detail requests must each end with some pending id, the rest
        // with some rated id; within each group the order of requests is not checked.
        const std::vector<std::string>& ids = i < pendingIds.size() ? pendingIds : ratedIds;
        EXPECT_TRUE(std::ranges::any_of(ids, [&](const std::string& id) {
            return details[i].target.ends_with(id);
        })) << details[i].target;
    }
    // Exactly one 1000 ms pause per detail page: with N listed orders the loop records N pauses of
    // 1000, and the clock moves at least N × 1000 ms.
    EXPECT_EQ(loop.pauses, std::vector<int>(listed, 1000));
    EXPECT_GE(loop.nowMs() - before, 1000 * static_cast<std::int64_t>(listed));
    for (int row = 0; row < pendingList.rowCount(); ++row) {
        EXPECT_FALSE(pendingList.cellText(row, 2).empty());
        // Column 2 must have been filled by the lookup, and column 3, the days left, ends with the
        // day unit.
        EXPECT_TRUE(pendingList.cellText(row, 3).ends_with(gbk("天")));
    }
    for (int row = 0; row < ratedList.rowCount(); ++row) {
        EXPECT_FALSE(ratedList.cellText(row, RatedColumn::dealTime).empty());
        EXPECT_TRUE(ratedList.cellText(row, RatedColumn::daysLeft).ends_with(gbk("天")));
    }
    // Counts how many times an exact message appeared in the status bar's history, so each
    // progress step can be checked to appear once.
    const auto shown = [&](std::string_view text) {
        return std::count(statusBar.history.begin(), statusBar.history.end(), gbk(text));
    };
    EXPECT_EQ(shown("正在读取已卖出订单（第 3 页）"), 1);
    // The progress text for the fifth lookup carries the total, for example "5/30" when 30 orders
    // are listed.
    EXPECT_EQ(shown("正在读取评价到期时间（5/" + std::to_string(listed) + "）"), 1);
    EXPECT_EQ(statusBar.parts[1],
              gbk("自动评价运行中：上次读取 09:00，下次读取 09:30，今日已评价 0 个"))
        << "the reading is over: the line says when the next one comes";
    // After the session start the list is refreshed every 120000 ms and automatic rating ticks
    // every 60000 ms.
    EXPECT_EQ(refreshTimer->interval(), 120000);
    EXPECT_EQ(autoRateTimer->interval(), 60000);
}

// The rated list's days left follow the clock as the pending list's do: a
// reply to the buyer's rating stays possible that long.
TEST_F(ProgramRun, TheRatedListsDaysLeftMoveOnWithTheClock) {
    startWithOrders();
    logInThroughThePane();
    ASSERT_GT(ratedList.rowCount(), 0);
    // Rows are keyed by order id, so the check does not assume the rows keep their positions after
    // the clock moves.
    std::map<std::string, double> before;
    for (int row = 0; row < ratedList.rowCount(); ++row)
        before[ratedList.cellText(row, 0)] =
            leadingDecimal(ratedList.cellText(row, RatedColumn::daysLeft));
    // Twelve hours is 43,200,000 ms, half a day, so each rated row's days left must drop by 0.5.
    loop.advance(12 * 3600 * 1000);
    ASSERT_GT(ratedList.rowCount(), 0);
    for (int row = 0; row < ratedList.rowCount(); ++row) {
        const std::string orderId = ratedList.cellText(row, 0);
        ASSERT_TRUE(before.contains(orderId));
        const std::string daysLeft = ratedList.cellText(row, RatedColumn::daysLeft);
        EXPECT_TRUE(daysLeft.ends_with(gbk("天")));
        EXPECT_NEAR(before[orderId] - leadingDecimal(daysLeft), 0.5, 0.001) << orderId;
    }
}

// Four pending orders whose days left at the first tick are known: it comes
// one second per looked-up order and a minute after the lookup.
class AutomaticRating : public test::ProgramTest {
protected:
    // The tick comes 64 seconds after the test's start: four one-second lookup pauses, then the
    // 60-second timer.
    static constexpr std::int64_t tickSeconds = 4 + 60;
    // Builds a deal time so the order has the given days left at the tick, on a 15-day period. For
    // 4.94: deal = start + 64 − 10.06 × 86400 s, so at start + 64 exactly 10.06 days have passed
    // and 4.94 remain.
    static LocalTime leftAtTick(double days) {
        return LocalTime{startTime().secondsSinceEpoch + tickSeconds -
                         static_cast<std::int64_t>((15 - days) * 86400)};
    }
    void SetUp() override {
        marketsim::Scenario scenario;
        // Order 4 has the oldest deal and sorts first; the sixth field is the item count that its
        // rating later reports as 3.
        scenario.orders = {
            {"3100000000000001", gbk("四点九四"), false, 0, leftAtTick(4.94), 1, true},
            {"3100000000000002", gbk("四点九六"), false, 0, leftAtTick(4.96), 1, false},
            {"3100000000000003", "far_away", false, 0, leftAtTick(10), 2, true},
            {"3100000000000004", gbk("快乐的小猫咪"), false, 0, leftAtTick(1), 3, true},
        };
        start(scenario);
        logInThroughThePane();
        // The automatic rating timer is due one minute after the login finished.
        ASSERT_EQ(autoRateTimer->dueMs(), loop.nowMs() + 60000);
        // The loop's clock counts from the test's start, so this pins the login's length to 4
        // whole seconds, which the deal times above rely on.
        ASSERT_EQ(loop.nowMs() / 1000 + 60, tickSeconds);
    }
};

TEST_F(AutomaticRating, TheTickRatesTheOrdersUnderTheThresholdOnly) {
    // Sorted by deal time, oldest first: 1 day left, then 4.94, 4.96 and 10.
    EXPECT_EQ(pendingList.column(0),
              (std::vector<std::string>{"3100000000000004", "3100000000000001", "3100000000000002",
                                        "3100000000000003"}));
    // Reaches the first tick, where only orders with fewer than 5 days left are rated.
    loop.advance(60000);

    const auto ratings = marketplace->site().ratings();
    ASSERT_EQ(ratings.size(), 2u);
    EXPECT_EQ(ratings[0].orderId, "3100000000000004") << "row 0 first, then row 1";
    EXPECT_EQ(ratings[1].orderId, "3100000000000001");
    EXPECT_EQ(ratings[0].items, 3);
    EXPECT_EQ(ratings[0].rateValue, "1");
    EXPECT_EQ(ratings[0].rateContent, gbk("欢迎光临！"));

    // The body, byte for byte, as the marketplace's own page would post it.
    auto form = marketsim::sampleRateForm("3100000000000004", 3);
    form.buyerNick = gbk("快乐的小猫咪");
    form.sellerNick = marketsim::defaultAccountName();
    const auto posts = requestsTo(*marketplace, "/remarkBuyer.jhtml");
    ASSERT_GE(posts.size(), 2u);
    EXPECT_EQ(posts[1].method, "POST");
    EXPECT_EQ(posts[1].body, test::expectedRatingBody(form, "1", gbk("欢迎光临！")));

    EXPECT_EQ(pendingList.column(0),
              (std::vector<std::string>{"3100000000000002", "3100000000000003"}));
    // The threshold is checked on the exact value: 4.96 is shown rounded to one decimal as 5.0 but
    // is still under 5, so only the rounding makes it look due.
    EXPECT_EQ(pendingList.cellText(0, 3), gbk("5.0天")) << "4.96 days left shows 5.0 and waits";
    EXPECT_EQ(pendingList.cellText(1, 3), gbk("10.0天"));
    EXPECT_EQ(autoRateTimer->interval(), 60000);
}

TEST_F(AutomaticRating, TheNextTicksRateEachOrderOnce) {
    loop.advance(60000);
    // Three hours is 0.125 days: 4.96 falls to about 4.835 and is rated, 10 falls to 9.875 and
    // stays.
    loop.advance(3 * 3600 * 1000);  // 4.96 falls under 5 within minutes; 10 days left stays
    std::vector<std::string> rated;
    for (const auto& rating : marketplace->site().ratings())
        rated.push_back(rating.orderId);
    EXPECT_EQ(rated, (std::vector<std::string>{"3100000000000004", "3100000000000001",
                                               "3100000000000002"}));
    EXPECT_EQ(pendingList.column(0), std::vector<std::string>{"3100000000000003"});
}

TEST_F(AutomaticRating, ARatingTheMarketplaceDidNotConfirmIsTriedAgainAtTheNextTick) {
    // Lapsed sessions make every rating at the next tick fail, so nothing is recorded as rated.
    marketplace->site().expireSessions();
    loop.advance(60000);
    EXPECT_TRUE(marketplace->site().ratings().empty());
    EXPECT_EQ(pendingList.rowCount(), 4) << "no order is dropped unrated";
    EXPECT_EQ(autoRateTimer->interval(), 60000);

    logInThroughThePane();
    // The new login reads the orders again at once, and the minute of the
    // next tick starts from there.
    loop.advance(62000);
    std::vector<std::string> rated;
    for (const auto& rating : marketplace->site().ratings())
        rated.push_back(rating.orderId);
    EXPECT_EQ(rated, (std::vector<std::string>{"3100000000000004", "3100000000000001"}));
    EXPECT_EQ(pendingList.column(0),
              (std::vector<std::string>{"3100000000000002", "3100000000000003"}));
}

// Paused, the tick still brings the days left up to date, and rates nothing
// until the seller resumes; the pause outlives a restart.
TEST_F(AutomaticRating, APausedTickRatesNothingUntilResumed) {
    // The switch call reports success; the pause is stored per account.
    ASSERT_TRUE(switchAutoRating(*shop, false));
    loop.advance(60000);
    EXPECT_TRUE(marketplace->site().ratings().empty());
    EXPECT_EQ(pendingList.rowCount(), 4);
    // At the tick the days left are still refreshed: 4.94 shows as 4.9 although nothing is rated.
    EXPECT_EQ(pendingList.cellText(pendingList.findRow("3100000000000001"), 3), gbk("4.9天"));
    EXPECT_TRUE(
        tray.tip.ends_with(gbk("自动评价已暂停：上次读取 09:00，下次读取 09:30，今日已评价 0 个")))
        << tray.tip;
    EXPECT_FALSE(tray.working);

    // A fresh state holding only the account name; loading the switches from the settings path
    // shows that the pause was persisted and outlives a restart.
    SharedState restarted;
    restarted.accountName = shop->state.accountName;
    loadAccountSwitches(settings.path(), restarted);
    EXPECT_FALSE(restarted.autoRateEnabled);

    ASSERT_TRUE(switchAutoRating(*shop, true));
    loop.advance(60000);
    // Resumed, the next tick rates the two orders under the threshold.
    EXPECT_EQ(marketplace->site().ratings().size(), 2u);
    EXPECT_TRUE(tray.working);
}

// Logs in during SetUp, so each hand-rating test starts with both lists filled.
class RatingByHand : public ProgramRun {
protected:
    void SetUp() override {
        startWithOrders();
        logInThroughThePane();
    }
};

TEST_F(RatingByHand, TheOrderMenuOverPendingListRatesTheLastSelectedFirst) {
    const std::vector<std::string> before = pendingList.column(0);
    // Rows 2, 5 and 7 are selected; rating goes from the last selected row back to the first.
    pendingList.select({2, 5, 7});
    ASSERT_TRUE(rateSelected(ListRole::pending));

    std::vector<std::string> rated;
    for (const auto& rating : marketplace->site().ratings())
        rated.push_back(rating.orderId);
    // The marketplace records the ratings in the order posted: row 7, then 5, then 2.
    EXPECT_EQ(rated, (std::vector<std::string>{before[7], before[5], before[2]}));
    std::vector<std::string> rest = before;
    // Erasing the highest index first keeps the lower indices pointing at the same orders.
    for (int row : {7, 5, 2})
        rest.erase(rest.begin() + row);
    EXPECT_EQ(pendingList.column(0), rest);
    EXPECT_EQ(statusBar.parts[1], gbk("全部订单已评价完成！"));
    // The menu leaves no active list name behind, unlike the double click below.
    EXPECT_TRUE(shop->state.activeListName.empty());
}

TEST_F(RatingByHand, TheOrderMenuOverRatedListUsesThePresetsThenShowsTheRatings) {
    const std::vector<std::string> ids = ratedList.column(0);
    ASSERT_GE(ids.size(), 3u);
    // A bad-rating preset for the first rated order only; the second falls back to the account's
    // general bad text.
    ASSERT_TRUE(saveBadRatePreset(settings.path(), shop->state, ids[0], gbk("恶意差评")));
    ratedList.select({0, 1});
    ASSERT_TRUE(rateSelected(ListRole::rated));

    const auto ratings = marketplace->site().ratings();
    ASSERT_EQ(ratings.size(), 2u);
    // The last selected row is rated first, so ids[1] precedes ids[0].
    EXPECT_EQ(ratings[0].orderId, ids[1]);
    EXPECT_EQ(ratings[0].rateContent, gbk("互相的！")) << "no preset: the general bad text";
    EXPECT_EQ(ratings[1].orderId, ids[0]);
    EXPECT_EQ(ratings[1].rateContent, gbk("恶意差评"));
    // Rated-list ratings are bad ratings, posted with value "-1".
    EXPECT_EQ(ratings[1].rateValue, "-1");
    // After the batch the popup opens once, on the rate host's overview page.
    EXPECT_EQ(popup.shown,
              std::vector<std::string>{"https://" + shop->hosts.rateHost + "/myRate.htm"});
    EXPECT_TRUE(shop->state.popupAddress.empty()) << "emptied when the popup closed";
    EXPECT_EQ(ratedList.rowCount(), static_cast<int>(ids.size()) - 2);
}

TEST_F(RatingByHand, DoubleClicksRateOneOrder) {
    // Row 3's id is taken before the double click removes the row.
    const std::string pendingOrder = pendingList.cellText(3, 0);
    pendingList.select({3});
    doubleClick(ListRole::pending);
    EXPECT_EQ(pendingList.findRow(pendingOrder), -1);
    EXPECT_EQ(statusBar.parts[1], gbk("评价完成。"));
    // A double click records which list it came from; the rated list's double click below records
    // the other name.
    EXPECT_EQ(shop->state.activeListName, gbk("超级列表1"));

    const std::string ratedOrder = ratedList.cellText(1, 0);
    ratedList.select({1});
    // Runs while the popup is open: the rated row must still be listed then.
    popup.onOpen = [&] {
        EXPECT_GE(ratedList.findRow(ratedOrder), 0) << "removed only after the popup";
    };
    doubleClick(ListRole::rated);
    EXPECT_EQ(ratedList.findRow(ratedOrder), -1);
    EXPECT_EQ(popup.shown.back(), "https://" + shop->hosts.rateHost +
                                      "/RateDetailSeller.htm?parentTradeId=" + ratedOrder);
    EXPECT_EQ(shop->state.activeListName, gbk("超级列表2"));

    // A rating the marketplace does not confirm leaves its row, and may have
    // been taken all the same: it is not called refused.
    const std::string refused = pendingList.cellText(0, 0);
    // From here every rating post is refused, so the next double click gets no confirmation.
    marketplace->site().configure([](marketsim::Scenario& s) {
        s.faults = {{marketsim::Endpoint::ratePost, marketsim::FaultKind::refuse}};
    });
    pendingList.select({0});
    doubleClick(ListRole::pending);
    // The unconfirmed order keeps its place at row 0.
    EXPECT_EQ(pendingList.findRow(refused), 0);
    EXPECT_EQ(statusBar.parts[1], gbk("评价未确认：淘宝的回答中没有“评价成功”，评价可能已生效"))
        << "and it says so";
    // The journal's latest entry records the outcome as unconfirmed, not as refused.
    EXPECT_EQ(journal.entries.back().outcome, RatingOutcome::unconfirmed);
}

// No bad rating goes out before the seller has seen whom it goes to and what
// it says; cancelled, nothing goes out and the rows stay.
TEST_F(RatingByHand, BadRatingsAskFirstUnlessTheAccountSaysOtherwise) {
    // One scenario: how the rating is started, whether the account asks first, the scripted reply,
    // and whether a rating must go out.
    struct Case {
        const char* what;
        bool byMenu;
        bool confirmationOn;
        MemoryConfirmationReply reply;
        bool posted;
    };
    using Reply = MemoryConfirmationReply;
    // With confirmation off, the reply is set to cancel on purpose: no question is asked, so it
    // must have no effect.
    const Case cases[] = {
        {"menu, confirmed", true, true, Reply::rate, true},
        {"menu, cancelled", true, true, Reply::cancel, false},
        {"double click, confirmed", false, true, Reply::rate, true},
        {"double click, cancelled", false, true, Reply::cancel, false},
        {"menu, confirmation off", true, false, Reply::cancel, true},
        {"double click, confirmation off", false, false, Reply::cancel, true},
    };
    // The cases share one program run; each posted case removes rows, so the first two rated rows
    // are read again on every pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The account's confirmation switch is set per case, and the recorded questions are
        // cleared so each case counts only its own.
        ASSERT_TRUE(switchBadRatingConfirmation(*shop, c.confirmationOn));
        confirmation.asked.clear();
        confirmation.reply = c.reply;
        const std::size_t ratingsBefore = marketplace->site().ratings().size();
        const std::string first = ratedList.cellText(0, 0), second = ratedList.cellText(1, 0);
        const std::string buyer = ratedList.cellText(0, 1);
        // The preset is saved for whichever order is first in this pass.
        ASSERT_TRUE(saveBadRatePreset(settings.path(), shop->state, first, gbk("拍下不付款")));
        if (c.byMenu) {
            ratedList.select({0, 1});
            ASSERT_TRUE(rateSelected(ListRole::rated));
        } else {
            ratedList.select({0});
            doubleClick(ListRole::rated);
        }
        // Counting only the ratings added in this pass.
        const std::size_t posted = marketplace->site().ratings().size() - ratingsBefore;
        if (!c.confirmationOn) {
            EXPECT_TRUE(confirmation.asked.empty());
        } else {
            ASSERT_EQ(confirmation.asked.size(), 1u);
            const auto& asked = confirmation.asked[0];
            // One question per command: the menu asks about both orders at once, the double click
            // about one.
            ASSERT_EQ(asked.size(), c.byMenu ? 2u : 1u);
            EXPECT_EQ(asked[0].orderId, first);
            EXPECT_EQ(asked[0].buyerName, buyer);
            EXPECT_EQ(asked[0].text, gbk("拍下不付款")) << "the order's preset";
            if (c.byMenu) {
                EXPECT_EQ(asked[1].orderId, second);
                EXPECT_EQ(asked[1].text, gbk("互相的！")) << "the general bad text";
            }
        }
        EXPECT_EQ(posted, c.posted ? (c.byMenu ? 2u : 1u) : 0u);
        // The first row disappears exactly when its rating was posted.
        EXPECT_EQ(ratedList.findRow(first) < 0, c.posted);
        if (!c.posted) {
            EXPECT_EQ(statusBar.parts[1], gbk("已取消差评，没有发出评价。"));
        }
    }
}

// While the seller decides, other handlers run; an order another command
// rated meanwhile is not rated a second time once the seller confirms.
TEST_F(RatingByHand, AnOrderRatedWhileTheSellerDecidesIsNotRatedAgain) {
    const std::string first = ratedList.cellText(0, 0);
    // Holds the reply back, so the question stays open and other events run meanwhile.
    confirmation.reply = MemoryConfirmationReply::holdBack;
    ratedList.select({0});
    ASSERT_TRUE(rateSelected(ListRole::rated));
    // A double click on the same order, issued while the menu's question is still open.
    doubleClick(ListRole::rated);
    loop.runEvents();
    // Both commands are waiting on their own question at the same time.
    ASSERT_EQ(confirmation.asked.size(), 2u) << "the turn passed on while the menu's waited";

    confirmation.answer(true);  // the menu's
    loop.runEvents();
    ASSERT_EQ(marketplace->site().ratings().size(), 1u);
    EXPECT_LT(ratedList.findRow(first), 0);
    confirmation.answer(true);  // the double click's
    loop.runEvents();
    // The double click's confirmation finds the order already rated and posts nothing more.
    EXPECT_EQ(marketplace->site().ratings().size(), 1u) << "rated once";
}

class Fallbacks : public ProgramRun {
protected:
    // Each fault rule is given to the marketplace before the start; verificationOn names the
    // request that meets a verification page, as the third in the test below.
    void startWith(std::vector<marketsim::FaultRule> faults, int orderCount = 37,
                   int verificationOn = 0) {
        marketsim::Scenario scenario;
        scenario.orders = marketsim::Scenario::sampleOrders(orderCount);
        scenario.faults = std::move(faults);
        scenario.verificationOnRequest = verificationOn;
        start(scenario);
    }
    // Counts pending rows whose column 2 was filled by the deadline lookup; the bool adds 0 or 1
    // per row.
    int filledRows() const {
        int filled = 0;
        for (int row = 0; row < pendingList.rowCount(); ++row)
            filled += !pendingList.cellText(row, 2).empty();
        return filled;
    }
};

TEST_F(Fallbacks, AnEmptyQueryAnswerSendsThePaneToTheSoldItemsPageWhoseLoadRunsTheLookup) {
    // The first sold-orders query gets an empty body, so the program falls back to the pane.
    startWith({{marketsim::Endpoint::soldOrdersQuery, marketsim::FaultKind::emptyBody, 1}});
    logInThroughThePane();
    EXPECT_EQ(pane->navigations.back(),
              "https://" + shop->hosts.tradeHost + "/trade/itemlist/list_sold_items.htm");
    EXPECT_EQ(pendingList.rowCount(), 0) << "nothing was listed";
    // The latest request to that path is a GET: the pane's page load, not a posted query.
    EXPECT_EQ(requestsTo(*marketplace, "/trade/itemlist/list_sold_items.htm").back().method, "GET");
    EXPECT_EQ(autoRateTimer->interval(), 60000) << "the lookup ran, on an empty list";
    EXPECT_EQ(statusBar.parts[1], gbk("订单尚未读取完成，下次读取 09:01"))
        << "the sold orders were not read: nothing says they were";
    // The next try, a minute later, reads the orders.
    loop.advance(60000);
    EXPECT_EQ(pendingList.rowCount(), 25) << "read at the next try";
    EXPECT_EQ(statusBar.parts[1],
              gbk("自动评价运行中：上次读取 09:01，下次读取 09:31，今日已评价 0 个"));
}

TEST_F(Fallbacks, AnEmptyDetailAnswerStopsTheLookupWithTheTimersStopped) {
    // Five orders, with the detail page answered empty at the third request.
    startWith({{marketsim::Endpoint::orderDetail, marketsim::FaultKind::emptyBody, 3}}, 5);
    logInThroughThePane();
    ASSERT_EQ(pendingList.rowCount(), 4);  // one of the five was rated by the buyer
    EXPECT_FALSE(pendingList.cellText(0, 2).empty());
    EXPECT_FALSE(pendingList.cellText(1, 2).empty());
    // Rows 2 and 3 stayed empty: the lookup stopped at the first empty detail page.
    EXPECT_TRUE(pendingList.cellText(2, 2).empty());
    EXPECT_TRUE(pendingList.cellText(3, 2).empty());
    // An interval of 0 means the timer is stopped.
    EXPECT_EQ(autoRateTimer->interval(), 0);
    EXPECT_EQ(refreshTimer->interval(), 0);
    EXPECT_EQ(statusBar.parts[1], gbk("订单尚未读取完成，下次读取 09:01"))
        << "the lookup ended early: the orders count as not read, and the next try is named";
    EXPECT_FALSE(tray.working);
    // After the empty answer the pane is sent to the item detail page.
    EXPECT_EQ(pane->navigations.back(),
              "https://" + shop->hosts.tradeHost + "/trade/detail/trade_item_detail.htm");
}

TEST_F(Fallbacks, AVerificationPageShowsThePaneAndTheTradePageAfterItResumesTheLookup) {
    startWith({}, 10, 3);  // the third data request meets the verification
    logInThroughThePane();
    EXPECT_TRUE(pane->visible);
    EXPECT_TRUE(pane->onTop);
    EXPECT_EQ(statusBar.parts[1], gbk("淘宝要求输入验证码，自动评价已暂停。"));
    EXPECT_EQ(tray.balloons.back().text, gbk("请填入验证码！"));
    // The verification interrupts the lookup, so some rows are still unfilled.
    EXPECT_LT(filledRows(), pendingList.rowCount());

    // Sending the code from the pane resumes the interrupted lookup.
    pane->submitForm("https://" + shop->hosts.securityHost + "/query.htm", "checkCode=8421");
    loop.runEvents();
    EXPECT_FALSE(pane->visible);
    EXPECT_FALSE(pane->onTop);
    EXPECT_EQ(filledRows(), pendingList.rowCount()) << "the lookup resumed and finished";
    EXPECT_EQ(statusBar.parts[1], gbk("帐号登录成功，正在读取数据，请稍候！"))
        << "the sold orders are read again at once";
    EXPECT_EQ(autoRateTimer->interval(), 60000);
    // A second later the sold orders have been read again and the line names the next reading.
    loop.advance(1000);
    EXPECT_EQ(statusBar.parts[1],
              gbk("自动评价运行中：上次读取 09:00，下次读取 09:30，今日已评价 0 个"));
}

TEST_F(Fallbacks, ALapsedSessionFailsARatingAndBringsTheLoginFormBackForTheLookup) {
    startWith({}, 10);
    logInThroughThePane();
    marketplace->site().expireSessions();
    // With the session lapsed a good rating cannot be confirmed; finish drives the attempt to its
    // end.
    EXPECT_NE(
        finish(attemptRating(*shop, pendingList.cellText(0, 0), "x", RatingKind::good)).outcome,
        RatingOutcome::confirmed);

    // Emptying row 0's column 2 gives the lookup an order to request, so it meets the login page.
    pendingList.setCellText(0, 2, "");  // an order still to be looked up
    finish(lookUpDeadlines(*shop));
    EXPECT_NE(pane->address().find("/member/login.jhtml"), std::string::npos);
    EXPECT_TRUE(pane->visible) << "the seller must see the login form";
    EXPECT_TRUE(pane->onTop);
    EXPECT_EQ(autoRateTimer->interval(), 0);

    logInThroughThePane();
    // Logging in again resumes the lookup and fills every row.
    EXPECT_EQ(filledRows(), pendingList.rowCount()) << "the new login resumed the lookup";
    EXPECT_EQ(autoRateTimer->interval(), 60000);
    EXPECT_FALSE(pane->visible);
}

TEST_F(Fallbacks, TheErrorPageEndsTheProgramAndKeepsTheCookies) {
    startWith({}, 3);
    logInThroughThePane();
    // The cookie count after login, to compare after the error page ends the program.
    const std::size_t cookiesBefore = cookies.cookies().size();
    pane->navigate("http://" + shop->hosts.errorHost + "/error2.html");
    loop.runEvents();
    EXPECT_TRUE(window.ended);
    // Ending on the error page leaves the cookies as they were.
    EXPECT_EQ(cookies.cookies().size(), cookiesBefore);
}

TEST_F(Fallbacks, TheCloseButtonClearsTheCookiesAndEndsTheProgram) {
    startWith({}, 3);
    logInThroughThePane();
    ASSERT_FALSE(cookies.cookies().empty());
    // Closing through the program, unlike the error page, empties the cookie store.
    quitProgram(*program);
    EXPECT_TRUE(window.ended);
    EXPECT_TRUE(cookies.cookies().empty());
    // Releasing the shared state empties the account name and drops the HTTP request object.
    releaseSharedState(shop->state);
    EXPECT_TRUE(shop->state.accountName.empty());
    EXPECT_EQ(shop->state.httpRequest, nullptr);
}

}  // namespace
}  // namespace tesmira
