#include "rating/submit_rating.h"

#include "net/request_headers.h"
#include "pages/encode_form_value.h"
#include "pages/rate_form.h"
#include "session/marketplace_exchange.h"
#include "session/session_lapse.h"
#include "text/gbk_texts.h"
#include "text/response_text.h"

namespace tesmira {

std::string_view rateValueOf(RatingKind kind) {
    return kind == RatingKind::good ? "1" : "-1";
}

Task<RatingAttempt> attemptRating(Program& program, std::string orderId, std::string rateContent,
                                  RatingKind kind) {
    RatingAttempt attempt;
    const std::string rateAddress =
        "https://" + program.hosts.rateHost + "/remarkBuyer.jhtml?tradeID=";
    // An order number from a page goes into the address encoded, so it cannot
    // bring parameters of its own; digits pass unchanged.
    const std::string page = responseText(co_await marketplaceExchange(
        program, RequestKind::rateForm, "get", rateAddress + encodeFormValue(orderId)));
    if (lastExchangeUnanswered(program)) {
        co_return attempt;
    }
    attempt.formStatus = lastExchangeOutcome(program.state.httpRequest.get()).status;
    const auto form = readRateForm(page);
    if (!form) {
        attempt.outcome = RatingOutcome::noForm;
        co_return attempt;
    }
    const std::string body = ratingBody(*form, rateContent, rateValueOf(kind));
    const std::string answer = responseText(co_await marketplaceExchange(
        program, RequestKind::ratePost, "POST", rateAddress + encodeFormValue(form->parentTradeId),
        ratingPostHeaders(program.hosts.rateHost, body.size()), body, Resend::never));
    attempt.posted = true;
    if (lastExchangeUnanswered(program)) {
        co_return attempt;
    }
    attempt.outcome = answer.find(gbk::rateSuccessText) != std::string::npos
                          ? RatingOutcome::confirmed
                          : RatingOutcome::refused;
    co_return attempt;
}

}  // namespace tesmira
