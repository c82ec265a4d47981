/*
 * Wraps each marketplace request. It tells the handlers a wait is starting, runs the exchange and
 * logs one line with the request's kind, verb and address, its query values stripped. It then
 * updates reachability and session state from the outcome. lastExchangeUnanswered reads the last
 * outcome of the same shared request object, so it describes only the latest exchange and must be
 * asked right after the await.
 */
#include "session/marketplace_exchange.h"

#include <algorithm>

#include "pages/page_addresses.h"
#include "session/reachability.h"
#include "session/session_lapse.h"

namespace tesmira {

namespace {

// A kind missing from the switch falls through to the generic "request".
std::string_view nameOf(RequestKind kind) {
    switch (kind) {
        case RequestKind::avatar:
            return "avatar";
        case RequestKind::soldOrders:
            return "sold orders";
        case RequestKind::orderDetail:
            return "order detail";
        case RequestKind::rateForm:
            return "rating form";
        case RequestKind::ratePost:
            return "rating post";
    }
    return "request";
}

// The address without the values of its query: an order number or an id
// says nothing to whoever reads the log about why a request failed.
std::string withoutQueryValues(std::string_view address) {
    // An address without '?' comes back whole.
    const std::size_t query = address.find('?');
    std::string kept(address.substr(0, query));
    if (query == std::string_view::npos)
        return kept;
    char separator = '?';
    std::size_t at = query + 1;
    // The <= lets a trailing empty pair still emit its separator. "a?x=1&y" traces to end 5, pair
    // "x=1", giving "a?x". Then end 7 and pair "y" give "a?x&y", and at 8 the loop stops.
    while (at <= address.size()) {
        // find gives npos for the last pair; min clamps it to the address's end.
        const std::size_t end = std::min(address.find('&', at), address.size());
        const std::string_view pair = address.substr(at, end - at);
        kept += separator;
        kept += pair.substr(0, pair.find('='));
        separator = '&';
        at = end + 1;
    }
    return kept;
}

}  // namespace

std::string exchangeLogLine(RequestKind kind, std::string_view verb, std::string_view address,
                            const ExchangeOutcome& outcome) {
    std::string line = std::string(nameOf(kind)) + ": " + std::string(verb) + " " +
                       withoutQueryValues(address) + " ";
    if (outcome.end == ExchangeEnd::answered) {
        line += "status " + std::to_string(outcome.status) + ", " + std::to_string(outcome.bytes) +
                " bytes";
    } else {
        line += "no answer (" + outcome.cause + ")";
    }
    return line + ", " + std::to_string(outcome.milliseconds) + " ms";
}

Task<std::string> marketplaceExchange(Shop& shop, RequestKind kind, std::string verb,
                                      std::string address, std::vector<HttpHeader> headers,
                                      std::optional<std::string> body, Resend resend) {
    // Kept for the log line, since verb and address are moved into the exchange.
    const std::string logVerb = verb, logAddress = address;
    shop.controls.handlers.aboutToWait();
    std::string answer =
        co_await httpExchange(shop.state.httpRequest.get(), std::move(verb), std::move(address),
                              std::move(headers), std::move(body), resend);
    const ExchangeOutcome outcome = lastExchangeOutcome(shop.state.httpRequest.get());
    const std::string line = exchangeLogLine(kind, logVerb, logAddress, outcome);
    // Only answers below 400 are logged as info; error statuses and every failed exchange go as
    // warnings.
    if (outcome.end == ExchangeEnd::answered && outcome.status < 400)
        shop.controls.log.info(line);
    else
        shop.controls.log.warning(line);
    if (outcome.end == ExchangeEnd::answered) {
        marketplaceAnswered(shop);
        // The address after redirects: a request redirected to the login page marks the session
        // lapsed whatever its status.
        if (isLoginPage(shop.hosts, outcome.finalAddress))
            sessionLapsed(shop);
    } else if (outcome.end == ExchangeEnd::noAnswer && !shop.controls.handlers.closed()) {
        exchangeUnanswered(shop, outcome.failure);
    }
    co_return answer;
}

bool lastExchangeUnanswered(const Shop& shop) {
    const ExchangeEnd end = lastExchangeOutcome(shop.state.httpRequest.get()).end;
    // A body over the limit counts as unanswered here, though it was not reported as unanswered
    // above.
    return end == ExchangeEnd::noAnswer || end == ExchangeEnd::tooLarge;
}

}  // namespace tesmira
