/*
 * Reads a rating page's head fields and item blocks into a RateForm with two patterns, then builds
 * the posted body from it: head values as found with field delimiters encoded, then one group of
 * fields per item, keyed by its bizOrderIds value.
 */
#include "pages/rate_form.h"

#include "pages/encode_form_value.h"
#include "pages/rate_form_patterns.h"
#include "text/pattern.h"

namespace tesmira {

std::optional<RateForm> readRateForm(std::string_view page) {
    static const Pattern headPattern(rateFormHeadPattern);
    static const Pattern itemPattern(rateFormItemPattern);
    const auto head = headPattern.findFirst(page);
    // A page without the head yields none even when item blocks match.
    if (!head) {
        return std::nullopt;
    }
    // Groups 1 to 11 fill the head fields in declaration order, which is the order the head
    // pattern lists them in.
    RateForm form{head->group(1), head->group(2),  head->group(3),  head->group(4),
                  head->group(5), head->group(6),  head->group(7),  head->group(8),
                  head->group(9), head->group(10), head->group(11), {}};
    for (const PatternMatch& item : itemPattern.findAll(page)) {
        form.items.push_back({item.group(1), item.group(2), item.group(3), item.group(4),
                              item.group(5), item.group(6), item.group(7), item.group(8),
                              item.group(9), item.group(10), item.group(11)});
    }
    return form;
}

std::string ratingBody(const RateForm& form, std::string_view rateContent,
                       std::string_view rateValue) {
    // A head value goes in as the page gives it, but a nick such as
    // "a&rates1001=-1" must not bring fields of its own into the body.
    const auto asFound = encodeFieldDelimiters;
    std::string body =
        "_tb_token_=" + asFound(form.tbToken) + "&parentTradeId=" + asFound(form.parentTradeId) +
        "&raterType=" + asFound(form.raterType) + "&raterUid=" + asFound(form.raterUid) +
        "&ratedUid=" + asFound(form.ratedUid) + "&bizType=" + asFound(form.bizType) +
        "&needRateNum=" + asFound(form.needRateNum) + "&buyerNick=" + asFound(form.buyerNick) +
        "&sellerNick=" + asFound(form.sellerNick) +
        "&event_submit_do_create_rate=" + asFound(form.eventSubmitDoCreateRate) +
        "&action=" + asFound(form.action) + "&good-all=on&";
    // The rating text is encoded once and reused for every item.
    const std::string content = encodeFormValue(rateContent);
    for (std::size_t i = 0; i < form.items.size(); ++i) {
        const RateFormItem& item = form.items[i];
        // The suffix of every item field name; with bizOrderIds "123" the fields read
        // "auctionId123=", "prompt123=" and so on.
        const std::string& b = item.bizOrderIds;
        body += "bizOrderIds=" + b + "&auctionId" + b + "=" + item.auctionId;
        body += "&auctionPictUrl" + b + "=" + item.auctionPictUrl;
        body += "&auctionSku" + b + "=" + encodeFormValue(item.auctionSku);
        body += "&prompt" + b + "=" + encodeFormValue(item.prompt);
        body += "&leafCatId" + b + "=" + item.leafCatId + "&rootCatId" + b + "=" + item.rootCatId;
        body += "&auctionTitle" + b + "=" + encodeFormValue(item.auctionTitle);
        body += "&hiddenGoodNormalBad" + b + "=" + item.hiddenGoodNormalBad;
        body += "&isTaoModouOrder" + b + "=" + item.isTaoModouOrder;
        // The item's own rates value is not sent; the caller's rateValue goes in unencoded.
        body += "&rates" + b + "=" + std::string(rateValue) + "&rateContents" + b + "=" + content;
        // Items are joined by "&"; with no items the body ends in "good-all=on&".
        if (i + 1 < form.items.size()) {
            body += "&";
        }
    }
    return body;
}

}  // namespace tesmira
