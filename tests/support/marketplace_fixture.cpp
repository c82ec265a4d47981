/*
 * Builds the rating body expected for a served rate form, starts the simulated marketplace with
 * one request object over the shared cookie store, logs in over the wire, and picks logged
 * requests by path. startMarketplace must run before logIn or requestsTo, which use the request
 * object and marketplace it sets.
 */
#include "support/marketplace_fixture.h"

#include "pages/encode_form_value.h"

namespace tesmira::test {
namespace {

// Head values go as found, but with the bytes that would break the body
// into other fields escaped; written here apart from the program's encoder.
std::string asFoundInBody(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        // Escapes &, =, %, + and # and control bytes as % and two uppercase hex digits, so "a&b"
        // becomes "a%26b" and a tab becomes "%09"; every other byte, non-ASCII included, is copied
        // unchanged.
        if (std::string_view("&=%+#").find(c) != std::string_view::npos || byte < 0x20 ||
            byte == 0x7F) {
            out += {'%', hex[byte >> 4], hex[byte & 15]};
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string expectedRatingBody(const marketsim::RateFormFields& form, const std::string& value,
                               const std::string& content) {
    const auto h = asFoundInBody;
    // The head fields go in this fixed order through asFoundInBody, then good-all=on and an
    // ampersand before the items.
    std::string body = "_tb_token_=" + h(form.tbToken) + "&parentTradeId=" + h(form.parentTradeId) +
                       "&raterType=" + h(form.raterType) + "&raterUid=" + h(form.raterUid) +
                       "&ratedUid=" + h(form.ratedUid) + "&bizType=" + h(form.bizType) +
                       "&needRateNum=" + h(form.needRateNum) + "&buyerNick=" + h(form.buyerNick) +
                       "&sellerNick=" + h(form.sellerNick) +
                       "&event_submit_do_create_rate=" + h(form.eventSubmitDoCreateRate) +
                       "&action=" + h(form.action) + "&good-all=on&";
    for (std::size_t i = 0; i < form.items.size(); ++i) {
        const auto& item = form.items[i];
        const std::string& b = item.bizOrderId;
        // Each item's field names carry its bizOrderId as a suffix; sku, prompt, title and content
        // go through encodeFormValue, while the ids, picture address and rating value go in raw.
        body += "bizOrderIds=" + b + "&auctionId" + b + "=" + item.auctionId + "&auctionPictUrl" +
                b + "=" + item.auctionPictUrl + "&auctionSku" + b + "=" +
                encodeFormValue(item.auctionSku) + "&prompt" + b + "=" +
                encodeFormValue(item.prompt) + "&leafCatId" + b + "=" + item.leafCatId +
                "&rootCatId" + b + "=" + item.rootCatId + "&auctionTitle" + b + "=" +
                encodeFormValue(item.auctionTitle) + "&hiddenGoodNormalBad" + b + "=" +
                item.hiddenGoodNormalBad + "&isTaoModouOrder" + b + "=" + item.isTaoModouOrder +
                "&rates" + b + "=" + value + "&rateContents" + b + "=" + encodeFormValue(content);
        // Ampersands only between items, so the body ends with the last item's rateContents.
        if (i + 1 < form.items.size())
            body += "&";
    }
    return body;
}

void MarketplaceTest::startMarketplace(marketsim::Scenario scenario, HttpRequestOptions options) {
    marketplace = std::make_unique<marketsim::Marketplace>(std::move(scenario));
    ASSERT_TRUE(marketplace->start()) << "the simulated marketplace did not start";
    hosts = marketplace->hosts();
    // An empty user agent or CA file is filled from the pane and the simulator, while redirect
    // trust is always replaced by the one for the simulator's hosts.
    if (options.userAgent.empty())
        options.userAgent = paneUserAgent;
    if (options.extraCaFile.empty())
        options.extraCaFile = marketplace->caFile();
    options.redirectTrust = redirectTrustOf(hosts);
    request = std::make_unique<HttpRequest>(cookies, options);
}

void MarketplaceTest::logIn() {
    const marketsim::Account account;
    const std::string page =
        exchange("POST", https(hosts.loginHost, "/member/login.jhtml"),
                 {{"Content-Type", "application/x-www-form-urlencoded"}},
                 "TPL_username=" + account.loginName + "&TPL_password=" + account.password);
    // The page counts as the home page only if it contains J_UserId; a failed ASSERT returns from
    // logIn only.
    ASSERT_NE(page.find("J_UserId"), std::string::npos) << "the login did not reach the home page";
}

std::vector<marketsim::LoggedRequest> MarketplaceTest::requestsTo(const std::string& path) const {
    std::vector<marketsim::LoggedRequest> found;
    for (auto& logged : marketplace->log().requests()) {
        // Only requests whose path equals path exactly, in log order.
        if (logged.path() == path)
            found.push_back(logged);
    }
    return found;
}

}  // namespace tesmira::test
