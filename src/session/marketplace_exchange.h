#pragma once
// Every request the program itself sends to the marketplace passes here: one
// exchange on the run's request object, in the seller's login session, and a
// look at where the answer ended.

#include <optional>
#include <string>
#include <vector>

#include "core/program.h"
#include "net/http_exchange.h"

namespace tesmira {

// One exchange through the run's request object; an answer that ends on the
// login page interrupts the session.
Task<std::string> marketplaceExchange(Program& program, std::string verb, std::string address,
                                      std::vector<HttpHeader> headers = {},
                                      std::optional<std::string> body = std::nullopt,
                                      Resend resend = Resend::allowed);

// True when the last exchange got no answer at all, or one past the limit: a
// marketplace that does not answer, where the next request would wait as long.
bool lastExchangeUnanswered(const Program& program);

}  // namespace tesmira
