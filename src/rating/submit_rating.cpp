#include "rating/submit_rating.h"

#include "rating/encode_form_value.h"
#include "rating/rate_form.h"
#include "session/request_headers.h"
#include "session/response_text.h"
#include "session/session_lapse.h"
#include "text/gbk_texts.h"

namespace tesmira {

RatingAttempt attemptRating(Program& program, std::string_view orderId,
                            std::string_view rateContent, std::string_view rateValue) {
    RatingAttempt attempt;
    const std::string rateAddress =
        "https://" + program.hosts.rateHost + "/remarkBuyer.jhtml?tradeID=";
    // An order number from a page goes into the address encoded, so it cannot
    // bring parameters of its own; digits pass unchanged.
    const std::string page =
        responseText(marketplaceExchange(program, "get", rateAddress + encodeFormValue(orderId)));
    if (lastExchangeUnanswered(program)) {
        return attempt;
    }
    attempt.formStatus = lastExchangeOutcome(program.state.httpRequest.get()).status;
    const auto form = readRateForm(page);
    if (!form) {
        attempt.outcome = RatingOutcome::noForm;
        return attempt;
    }
    const std::string body = ratingBody(*form, rateContent, rateValue);
    const std::string answer = responseText(
        marketplaceExchange(program, "POST", rateAddress + encodeFormValue(form->parentTradeId),
                            ratingPostHeaders(program.hosts.rateHost, body.size()), body, Resend::never));
    attempt.posted = true;
    if (lastExchangeUnanswered(program)) {
        return attempt;
    }
    attempt.outcome = answer.find(gbk::rateSuccessText) != std::string::npos
                          ? RatingOutcome::confirmed
                          : RatingOutcome::refused;
    return attempt;
}

bool submitRating(Program& program, std::string_view orderId, std::string_view rateContent,
                  std::string_view rateValue) {
    return attemptRating(program, orderId, rateContent, rateValue).outcome ==
           RatingOutcome::confirmed;
}

}  // namespace tesmira
