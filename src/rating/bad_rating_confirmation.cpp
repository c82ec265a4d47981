#include "rating/bad_rating_confirmation.h"

#include <memory>

#include "rating/rate_order.h"
#include "settings/settings_store.h"
#include "text/gbk_texts.h"

namespace tesmira {

Task<std::optional<std::vector<BadRatingToConfirm>>> confirmBadRatings(
    Shop& shop, std::vector<std::string> orderIds) {
    Controls& c = shop.controls;
    std::vector<BadRatingToConfirm> ratings;
    for (std::string& orderId : orderIds) {
        const int row = c.ratedList.findRow(orderId);
        std::string buyer = c.ratedList.cellText(row, RatedColumn::buyerName);
        auto text = badRatingTextFor(shop.settingsDirectory, shop.state, orderId);
        if (!text) {
            say(shop.state.activity, noRatingTextText(shop.state, RatingKind::bad));
            co_return std::nullopt;
        }
        ratings.push_back({std::move(orderId), std::move(buyer), std::move(*text)});
    }
    if (!shop.state.confirmBadRatings || ratings.empty())
        co_return ratings;
    // Shared with the window: an answer that comes after the program has
    // ended writes to it, not to this frame. The function that opens the
    // window is a named local: GCC 12 freed the shared flag early when it was
    // a lambda written inside the `co_await` expression.
    const auto answer = std::make_shared<bool>(false);
    std::function<void(std::function<void()>)> ask = [&c, &ratings,
                                                      answer](std::function<void()> over) {
        c.confirmation.ask(ratings, [answer, over = std::move(over)](bool rate) {
            *answer = rate;
            over();
        });
    };
    co_await c.handlers.waitFor(std::move(ask));
    const bool rate = *answer;
    c.log.info(std::string(rate ? "bad rating confirmed" : "bad rating cancelled") +
               " by the seller for " + std::to_string(ratings.size()) + " order(s)");
    if (!rate) {
        say(shop.state.activity, std::string(gbk::badRatingCancelledText));
        co_return std::nullopt;
    }
    co_return ratings;
}

}  // namespace tesmira
