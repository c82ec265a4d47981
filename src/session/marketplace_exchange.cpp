#include "session/marketplace_exchange.h"

#include "pages/page_addresses.h"
#include "session/session_lapse.h"

namespace tesmira {

Task<std::string> marketplaceExchange(Program& program, std::string verb, std::string address,
                                      std::vector<HttpHeader> headers,
                                      std::optional<std::string> body, Resend resend) {
    std::string answer =
        co_await httpExchange(program.state.httpRequest.get(), std::move(verb), std::move(address),
                              std::move(headers), std::move(body), resend);
    const ExchangeOutcome outcome = lastExchangeOutcome(program.state.httpRequest.get());
    if (outcome.end == ExchangeEnd::answered && isLoginPage(program.hosts, outcome.finalAddress)) {
        sessionLapsed(program);
    }
    co_return answer;
}

bool lastExchangeUnanswered(const Program& program) {
    const ExchangeEnd end = lastExchangeOutcome(program.state.httpRequest.get()).end;
    return end == ExchangeEnd::noAnswer || end == ExchangeEnd::tooLarge;
}

}  // namespace tesmira
