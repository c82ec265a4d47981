#include "rating/submit_rating.h"

#include "net/request_headers.h"
#include "pages/encode_form_value.h"
#include "pages/rate_form.h"
#include "rating/rating_backoff.h"
#include "session/marketplace_exchange.h"
#include "session/page_checks.h"
#include "session/problem_words.h"
#include "session/session_lapse.h"
#include "text/gbk_texts.h"
#include "text/response_text.h"

namespace tesmira {
namespace {

// Why an exchange that got no answer failed.
std::string noAnswerCause(const Shop& shop) {
    return std::string(
        connectionFailureWords(lastExchangeOutcome(shop.state.httpRequest.get()).failure));
}

// Why an answer that came did not carry what it should: a lapsed login, an
// error status, or else `missing`.
std::string answeredCause(const Shop& shop, std::string_view missing) {
    const long status = lastExchangeOutcome(shop.state.httpRequest.get()).status;
    if (sessionInterrupted(shop))
        return std::string(gbk::sessionLapsedCause);
    if (status != 200)
        return "HTTP " + std::to_string(status);
    return std::string(missing);
}

}  // namespace

std::string_view rateValueOf(RatingKind kind) {
    return kind == RatingKind::good ? "1" : "-1";
}

Task<RatingAttempt> attemptRating(Shop& shop, std::string orderId, std::string rateContent,
                                  RatingKind kind) {
    RatingAttempt attempt;
    const std::string rateAddress =
        "https://" + shop.hosts.rateHost + "/remarkBuyer.jhtml?tradeID=";
    // An order number from a page goes into the address encoded, so it cannot
    // bring parameters of its own; digits pass unchanged.
    const std::string page = responseText(co_await marketplaceExchange(
        shop, RequestKind::rateForm, "get", rateAddress + encodeFormValue(orderId)));
    if (lastExchangeUnanswered(shop)) {
        attempt.cause = noAnswerCause(shop);
        co_return attempt;
    }
    attempt.formStatus = lastExchangeOutcome(shop.state.httpRequest.get()).status;
    const auto form = readRateForm(page);
    if (!form && answeredWhole(shop) && postMayHaveBeenTaken(shop.state.recovery, orderId)) {
        // The marketplace no longer offers the rating of an order whose last
        // post may have been taken: most likely it was, and the form is no
        // changed page.
        attempt.outcome = RatingOutcome::noForm;
        attempt.mayBeRatedAlready = true;
        attempt.cause = std::string(gbk::mayBeRatedCause);
        co_return attempt;
    }
    if (form)
        pageRead(shop, PageKind::rateForm);
    else if (answeredWhole(shop))
        pageNotRead(shop, PageKind::rateForm, orderId, page);
    if (!form) {
        attempt.outcome = RatingOutcome::noForm;
        attempt.cause = answeredCause(shop, gbk::unreadableFormCause);
        co_return attempt;
    }
    const std::string body = ratingBody(*form, rateContent, rateValueOf(kind));
    const std::string answer = responseText(co_await marketplaceExchange(
        shop, RequestKind::ratePost, "POST", rateAddress + encodeFormValue(form->parentTradeId),
        ratingPostHeaders(shop.hosts.rateHost, body.size()), body, Resend::never));
    attempt.posted = true;
    if (lastExchangeUnanswered(shop)) {
        attempt.cause = noAnswerCause(shop);
        co_return attempt;
    }
    if (answer.find(gbk::rateSuccessText) != std::string::npos) {
        attempt.outcome = RatingOutcome::confirmed;
        pageRead(shop, PageKind::rateAnswer);
    } else {
        if (answeredWhole(shop))
            pageNotRead(shop, PageKind::rateAnswer, orderId, answer);
        attempt.outcome = RatingOutcome::unconfirmed;
        attempt.cause = answeredCause(shop, gbk::noSuccessTextCause);
    }
    co_return attempt;
}

}  // namespace tesmira
