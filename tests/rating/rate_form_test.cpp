/*
 * Checks how a rating form becomes a post body and how it is read back from a page. ratingBody
 * writes the head fields in a fixed order, then 'good-all=on&', then one part per item whose keys
 * carry that item's order id. Each part ends in the rating value and the encoded text.
 * readRateForm takes the head and items from page HTML and gives nothing for a cut head or an
 * empty page.
 */
#include "pages/rate_form.h"

#include <gtest/gtest.h>

#include "pages.h"
#include "support/gbk_text.h"

namespace tesmira {
namespace {

using test::gbk;

RateForm oneItemForm() {
    // The fields follow the head's order, from _tb_token_ to action. The two nicknames are GBK,
    // and the expected head carries them unencoded.
    RateForm form{"tok",
                  "1001",
                  "1",
                  "22",
                  "33",
                  "200",
                  "1",
                  gbk("买家"),
                  gbk("卖家"),
                  "1",
                  "rate/RateAction",
                  {}};
    // The title's space comes out as %20 in the body.
    form.items.push_back({"1001", "555", "p.jpg", "", "", "50", "16", "T shirt", "", "false", "0"});
    return form;
}

TEST(RatingBody, HasTheHeadAsFoundAndOnePartPerItem) {
    const std::string head =
        "_tb_token_=tok&parentTradeId=1001&raterType=1&raterUid=22&ratedUid=33&bizType=200"
        "&needRateNum=1&buyerNick=" +
        gbk("买家") + "&sellerNick=" + gbk("卖家") +
        "&event_submit_do_create_rate=1&action=rate/RateAction&good-all=on&";
    const std::string item =
        "bizOrderIds=1001&auctionId1001=555&auctionPictUrl1001=p.jpg&auctionSku1001="
        "&prompt1001=&leafCatId1001=50&rootCatId1001=16&auctionTitle1001=T%20shirt"
        "&hiddenGoodNormalBad1001=&isTaoModouOrder1001=false&rates1001=";
    RateForm three = oneItemForm();
    three.items.push_back(three.items[0]);
    three.items.push_back(three.items[0]);
    for (auto& [b, n] : {std::pair{1, "2002"}, std::pair{2, "3003"}})
        three.items[b].bizOrderIds = n;
    // Replaces every '1001' in the item part with b, resuming after the replaced text. For b =
    // 2002, both 'bizOrderIds=2002' and 'auctionId2002=555' come out, while the other values stay.
    auto itemFor = [&](const std::string& b) {
        std::string part = item;
        for (std::size_t at = part.find("1001"); at != std::string::npos;
             at = part.find("1001", at + b.size())) {
            part.replace(at, 4, b);
        }
        return part;
    };
    RateForm none = oneItemForm();
    none.items.clear();

    struct Case {
        const char* name;
        RateForm form;
        std::string content, value, body;
    };
    // The text is percent-encoded, GBK bytes included, while the rating value goes in as given.
    // Parts are joined by '&' with none after the last.
    const Case cases[] = {
        {"the marketplace's own example", oneItemForm(), gbk("好评"), "1",
         head + item + "1&rateContents1001=%BA%C3%C6%C0"},
        {"an empty text ends the body with the key", oneItemForm(), "", "1",
         head + item + "1&rateContents1001="},
        {"a bad rating unencoded", oneItemForm(), "x", "-1", head + item + "-1&rateContents1001=x"},
        {"three items, the same rating in each", three, "ok", "1",
         head + itemFor("1001") + "1&rateContents1001=ok&" + itemFor("2002") +
             "1&rateContents2002=ok&" + itemFor("3003") + "1&rateContents3003=ok"},
        {"no item: the head alone", none, "x", "1", head},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ratingBody(c.form, c.content, c.value), c.body) << c.name;
    }
}

TEST(ReadRateForm, TakesTheFirstHeadAndEveryItemOfThePage) {
    // The first item carries a rates value of 5 that the body must not echo. A second form page
    // after this one checks that the first head is the one taken.
    auto served = marketsim::sampleRateForm("3100000000000042", 2);
    served.items[0].rates = "5";
    const std::string page = marketsim::rateFormPage(served);
    const auto form =
        readRateForm(page + marketsim::rateFormPage(marketsim::sampleRateForm("999", 0)));
    ASSERT_TRUE(form.has_value());
    EXPECT_EQ(form->parentTradeId, "3100000000000042") << "the first head of two";
    ASSERT_EQ(form->items.size(), 2u);
    EXPECT_EQ(form->items[1].auctionTitle, served.items[1].auctionTitle);
    EXPECT_EQ(ratingBody(*form, "", "1").find("rates" + served.items[0].bizOrderId + "=5"),
              std::string::npos)
        << "the page's rates value is never sent";
    // A page cut just before the action field has no whole head, so no form is read.
    EXPECT_FALSE(readRateForm(page.substr(0, page.find("name=\"action\""))).has_value())
        << "a cut head";
    EXPECT_FALSE(readRateForm("").has_value());
}

}  // namespace
}  // namespace tesmira
