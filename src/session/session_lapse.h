#pragma once
// The program's own requests in the seller's login session, and what happens
// when that session is interrupted: the marketplace sends a request to its
// login page (the session lapsed) or the pane shows a verification page.
// Until the seller is through, automatic ratings and resyncs wait, so that
// nothing asks a login page for data every minute; the tray says so once.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"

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

// The session lapsed: the pane is sent to the home page, which the
// marketplace turns into its login form.
void sessionLapsed(Program& program);
// The marketplace asks for a verification code in the pane.
void verificationAsked(Program& program);
// The pane is back on the marketplace's own pages after an interruption: the
// sold orders are read again at once and the ratings resume.
void sessionResumed(Program& program);

bool sessionInterrupted(const Program& program);

}  // namespace tesmira
