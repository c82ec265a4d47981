// The page patterns over the simulated marketplace's pages: what the program
// reads from a sold-orders answer and a rating form, fragment for fragment.

#include "pages/page_patterns.h"

#include <gtest/gtest.h>

#include "pages.h"
#include "pages/rate_form_patterns.h"
#include "pages/text_between.h"
#include "support/gbk_text.h"
#include "text/pattern.h"

namespace tesmira {
namespace {

// Builds a sold-orders answer from three rows, cuts the script data out between window.data and
// </script>, and expects one match for each row.
TEST(SoldOrdersPage, RowsAndPageNumberComeOutOfTheData) {
    const std::vector<marketsim::SoldOrderRow> rows = {
        {"3100000000000001", test::gbk("快乐的小猫咪"), test::gbk("对方已评")},
        {"3100000000000002", "tb_buyer02", test::gbk("双方未评")},
        {"3100000000000003", test::gbk("张三"), ""},
    };
    const std::string answer = marketsim::soldOrdersAnswer(rows, 2, 3, 5000);
    const std::string data = textBetween(answer, "window.data", "</script>");
    // If the cut is empty, every match below would fail for the wrong reason, so the test stops
    // here.
    ASSERT_FALSE(data.empty());

    // Group 1 is the buyer nick, group 2 the order id and group 3 the status text. The third row's
    // empty status must still match.
    const auto matches = Pattern(soldOrderRowPattern).findAll(data);
    ASSERT_EQ(matches.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(matches[i].group(1), rows[i].buyerNick);
        EXPECT_EQ(matches[i].group(2), rows[i].orderId);
        EXPECT_EQ(matches[i].group(3), rows[i].statusText);
    }
    const auto page = Pattern(currentPagePattern).findFirst(data);
    ASSERT_TRUE(page.has_value());
    // The answer's second argument, 2, must come back as the current page number.
    EXPECT_EQ(page->group(1), "2");
}

// The deal time comes either from a JSON name/value field under the gbk deal-time label or from a
// confirm-time span. Each pattern captures the bare time in group 1.
TEST(OrderDetailPage, EitherTimeFragmentGivesTheDealTime) {
    const std::string dataField =
        test::gbk("{\"name\":\"成交时间:\",\"value\":\"2016-03-01 12:30:45\"}");
    const auto deal = Pattern(dealTimePattern).findFirst(dataField);
    ASSERT_TRUE(deal.has_value());
    EXPECT_EQ(deal->group(1), "2016-03-01 12:30:45");

    const auto confirm = Pattern(confirmTimePattern)
                             .findFirst("<span class=\"confirm-time\">2016-02-28 08:00:00</span>");
    ASSERT_TRUE(confirm.has_value());
    EXPECT_EQ(confirm->group(1), "2016-02-28 08:00:00");
}

// Renders a sample rate form into a page. The head pattern must capture its eleven fields in
// order, and the item pattern must find one match per form item.
TEST(RateFormPage, HeadAndItemFieldsComeOutOfTheForm) {
    const marketsim::RateFormFields form = marketsim::sampleRateForm("3100000000000042", 3);
    const std::string page = marketsim::rateFormPage(form, 4000);

    const auto head = Pattern(rateFormHeadPattern).findFirst(page);
    ASSERT_TRUE(head.has_value());
    const std::vector<std::string> expectedHead = {form.tbToken,     form.parentTradeId,
                                                   form.raterType,   form.raterUid,
                                                   form.ratedUid,    form.bizType,
                                                   form.needRateNum, form.buyerNick,
                                                   form.sellerNick,  form.eventSubmitDoCreateRate,
                                                   form.action};
    // groups[0] is the whole match, so the captured fields start at index 1.
    EXPECT_EQ(std::vector<std::string>(head->groups.begin() + 1, head->groups.end()), expectedHead);

    const auto items = Pattern(rateFormItemPattern).findAll(page);
    ASSERT_EQ(items.size(), form.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = form.items[i];
        // Each item match gives eleven groups, in this order, from the order id through the rates
        // field.
        const std::vector<std::string> expected = {
            item.bizOrderId,      item.auctionId,    item.auctionPictUrl,
            item.auctionSku,      item.prompt,       item.leafCatId,
            item.rootCatId,       item.auctionTitle, item.hiddenGoodNormalBad,
            item.isTaoModouOrder, item.rates};
        EXPECT_EQ(std::vector<std::string>(items[i].groups.begin() + 1, items[i].groups.end()),
                  expected);
    }
}

}  // namespace
}  // namespace tesmira
