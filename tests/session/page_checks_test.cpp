// What the program reads in each page, checked over the contract with the
// marketplace: each kind of answer present, without its fragment once, again
// and again, sent to the login page, or not answered. Only answers that came
// whole and lacked their fragment count; twice in a row names the page (once
// for the sold orders, whose reading stops there), with one balloon, a log
// entry and masked copies; and the ratings go out all the same once the page
// reads again.

#include <gtest/gtest.h>

#include <algorithm>

#include "pages/masked_page.h"
#include "session/problem_words.h"
#include "support/gbk_text.h"
#include "support/program_fixture.h"

namespace tesmira {
namespace {

using marketsim::Endpoint;
using marketsim::FaultKind;
using test::gbk;

struct Exchange {
    const char* name;
    Endpoint endpoint;
    PageKind page;
    const char* logName;
};

const Exchange exchanges[] = {
    {"SoldOrders", Endpoint::soldOrdersQuery, PageKind::soldOrders, "soldOrders"},
    {"OrderDetail", Endpoint::orderDetail, PageKind::orderDetail, "orderDetail"},
    {"RatingForm", Endpoint::rateForm, PageKind::rateForm, "rateForm"},
    {"RatingAnswer", Endpoint::ratePost, PageKind::rateAnswer, "rateAnswer"},
};

enum class Condition { present, missingOnce, missingAgain, loginRedirect, noAnswer };

const std::pair<Condition, const char*> conditions[] = {
    {Condition::present, "Present"},
    {Condition::missingOnce, "WithoutItOnce"},
    {Condition::missingAgain, "WithoutItThreeTimes"},
    {Condition::loginRedirect, "SentToTheLoginPage"},
    {Condition::noAnswer, "NotAnswered"},
};

std::vector<marketsim::FaultRule> faultsFor(Endpoint endpoint, Condition condition) {
    switch (condition) {
        case Condition::present:
            return {};
        case Condition::missingOnce:
            return {{endpoint, FaultKind::withoutFragment, 1, 1}};
        case Condition::missingAgain:
            return {{endpoint, FaultKind::withoutFragment, 1, 3}};
        case Condition::loginRedirect:
            return {{endpoint, FaultKind::redirectToLogin, 1, 1}};
        case Condition::noAnswer:
            return {{endpoint, FaultKind::reset, 1, 1}};
    }
    return {};
}

std::size_t countOf(const auto& lines, std::string_view part) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(),
                      [&](const auto& line) { return line.find(part) != std::string::npos; }));
}

const char* const buyers[] = {"春风十里", "张三丰", "快乐的小猫咪", "淘气包", "小二"};

class PageChecks : public test::ProgramTest,
                   public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(PageChecks, OnlyWholeAnswersWithoutTheirFragmentCountAndTwiceNamesThePage) {
    const Exchange& exchange = exchanges[std::get<0>(GetParam())];
    const Condition condition = conditions[std::get<1>(GetParam())].first;
    marketsim::Scenario scenario;
    scenario.orders = {order("3100000000000001", 1, false, buyers[0]),
                       order("3100000000000002", 2, false, buyers[1]),
                       order("3100000000000003", 3, false, buyers[2]),
                       order("3100000000000004", 12, true, buyers[3]),
                       // Due some hours on, after every fault: its rating reads whole.
                       order("3100000000000005", 5.15, false, buyers[4])};
    scenario.faults = faultsFor(exchange.endpoint, condition);
    start(scenario);
    logInThroughThePane();
    for (int minute = 0; minute < 6 * 60; ++minute) {
        loop.advance(60000);
        if (pane->address().find("/member/login.jhtml") != std::string::npos && pane->visible)
            logInThroughThePane();  // the seller logs in again
    }

    const bool missing =
        condition == Condition::missingOnce || condition == Condition::missingAgain;
    const bool named =
        condition == Condition::missingAgain ||
        (condition == Condition::missingOnce && exchange.page == PageKind::soldOrders);
    const std::string line = unreadableLine(exchange.page);
    EXPECT_EQ(countOf(statusBar.history, line) > 0, named) << "the state line names the page";
    EXPECT_EQ(std::count_if(tray.balloons.begin(), tray.balloons.end(),
                            [&](const auto& b) { return b.text == line; }),
              named ? 1 : 0);
    EXPECT_EQ(countOf(log.lines, std::string(exchange.logName) + " page cannot be read"),
              named ? 1u : 0u);
    const std::size_t misses =
        countOf(log.lines, std::string(exchange.logName) + " page without what");
    EXPECT_EQ(misses > 0, missing);
    // A rating answer without its success text may be a rating taken: the
    // form page without a form when the order is tried again is no changed
    // form.
    if (exchange.page == PageKind::rateAnswer) {
        EXPECT_EQ(countOf(log.lines, "rateForm page without what"), 0u);
    }
    EXPECT_EQ(std::count_if(log.pages.begin(), log.pages.end(),
                            [&](const auto& kept) { return kept.first == exchange.logName; }),
              static_cast<std::ptrdiff_t>(misses))
        << "a copy of each answer that lacked its fragment";
    EXPECT_NE(shop->state.activity.unreadablePage, std::optional(exchange.page))
        << "the page reads again once the marketplace serves it whole";

    // The copies hold nothing of the session, the seller or the buyers.
    std::vector<std::string> secrets = {shop->state.accountName, shop->state.sellerNumId};
    for (const char* buyer : buyers)
        secrets.push_back(gbk(buyer));
    for (const Cookie& cookie : shop->cookies.cookies())
        if (cookie.value.size() >= 4)
            secrets.push_back(cookie.value);
    for (const auto& [kind, copy] : log.pages) {
        EXPECT_FALSE(copy.empty());
        for (const std::string& secret : secrets)
            EXPECT_EQ(copy.find(secret), std::string::npos) << secret << " in\n" << copy;
    }

    // Every order due was rated, once.
    std::map<std::string, int> rated;
    for (const auto& rating : marketplace->site().ratings())
        ++rated[rating.orderId];
    EXPECT_EQ(rated, (std::map<std::string, int>{{"3100000000000001", 1},
                                                 {"3100000000000002", 1},
                                                 {"3100000000000003", 1},
                                                 {"3100000000000005", 1}}));
}

INSTANTIATE_TEST_SUITE_P(EachExchange, PageChecks,
                         testing::Combine(testing::Range(0, 4), testing::Range(0, 5)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return std::string(exchanges[std::get<0>(info.param)].name) +
                                    conditions[std::get<1>(info.param)].second;
                         });

// The home page is loaded once before login: a profile the program cannot
// read names the page at once, and the seller is told rather than left at a
// pane that went away.
TEST_F(PageChecks, AHomePageWhoseProfileCannotBeReadIsNamedAtOnce) {
    for (const FaultKind change : {FaultKind::withoutFragment, FaultKind::changedProfile}) {
        SCOPED_TRACE(static_cast<int>(change));
        marketsim::Scenario scenario;
        scenario.orders = {order("3100000000000001", 1, false, buyers[0])};
        scenario.faults = {{Endpoint::homePage, change}};
        start(scenario);
        logInThroughThePane();
        loop.advance(60000);
        EXPECT_TRUE(shop->state.accountName.empty());
        EXPECT_EQ(statusBar.parts[1], unreadableLine(PageKind::homePage));
        EXPECT_EQ(tray.balloons.size(), 1u);
        ASSERT_EQ(log.pages.size(), 1u);
        EXPECT_EQ(log.pages[0].second.find(gbk("星光小店")), std::string::npos)
            << "the seller's name, known from the session's cookie only";
        log.pages.clear();
        tray.balloons.clear();
    }
}

TEST(MaskedPage, KeepsTheStructureAndMasksNamesTokensAndSecrets) {
    const std::pair<std::string, std::string> cases[] = {
        {R"(<a href="//chat?userID=buyer1&orderid=31">x</a>)",
         R"(<a href="//chat?userID=***&orderid=31">x</a>)"},
        {R"(<a href="//im/msg.aw?v=2&uid=buyer1&site=cn">)",
         R"(<a href="//im/msg.aw?v=2&uid=***&site=cn">)"},
        {R"({"buyerNick":"bob","status":"ok"})", R"({"buyerNick":"***","status":"ok"})"},
        {R"(<input name='_tb_token_' type='hidden' value='e3f1'>)",
         R"(<input name='_tb_token_' type='hidden' value='***'>)"},
        {"<h2>" + gbk("星光小店") + "</h2>", "<h2>***</h2>"},
        {"<p>sess-token-9</p>", "<p>***</p>"},
        {"<p>" + gbk("成交时间") + ": 2026-12-11</p>",
         "<p>" + gbk("成交时间") + ": 2026-12-11</p>"},
    };
    // The seller's name as its cookie carries it, percent-encoded.
    std::string encoded;
    for (const unsigned char byte : gbk("星光小店")) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", byte);
        encoded += hex;
    }
    for (const auto& [page, masked] : cases)
        EXPECT_EQ(maskedPage(page, {encoded, "sess-token-9", "1"}), masked) << page;
}

}  // namespace
}  // namespace tesmira
