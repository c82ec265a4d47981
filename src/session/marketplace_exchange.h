#pragma once
// Every request the program itself sends to the marketplace passes here: one
// exchange on the run's request object, in the seller's login session, and a
// look at where the answer ended.

#include <optional>
#include <string>
#include <vector>

#include "core/shop.h"
#include "net/http_exchange.h"

namespace tesmira {

// What the program asks the marketplace for, as its log names it.
enum class RequestKind { avatar, soldOrders, orderDetail, rateForm, ratePost };

// One exchange through the run's request object, noted in the log; an answer
// that ends on the login page interrupts the session.
Task<std::string> marketplaceExchange(Shop& shop, RequestKind kind, std::string verb,
                                      std::string address, std::vector<HttpHeader> headers = {},
                                      std::optional<std::string> body = std::nullopt,
                                      Resend resend = Resend::allowed);

// True when the last exchange got no answer at all, or one past the limit: a
// marketplace that does not answer, where the next request would wait as long.
bool lastExchangeUnanswered(const Shop& shop);

// The log's line for an exchange: its kind, verb, host and path (the query's
// keys without their values), and how it ended, with the cause when no answer
// came. Nothing of the headers or the bodies.
std::string exchangeLogLine(RequestKind kind, std::string_view verb, std::string_view address,
                            const ExchangeOutcome& outcome);

}  // namespace tesmira
