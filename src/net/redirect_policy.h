#pragma once
// Where the program's own requests may follow a redirect, and what a request
// keeps of its headers when it does. The marketplace redirects between its own
// hosts (to the login page when a session lapses); anything else, or a step
// down from https, is not followed.

#include <string>
#include <string_view>
#include <vector>

#include "core/marketplace_hosts.h"

namespace tesmira {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct RedirectTrust {
    std::vector<std::string> hosts;  // host names; a port after them is ignored
    std::string domain;              // the domain itself and every host under it
};

// The marketplace's configured hosts and its cookie domain.
RedirectTrust redirectTrustOf(const MarketplaceHosts& hosts);

// True for an absolute https address on a trusted host.
bool isTrustedRedirect(std::string_view address, const RedirectTrust& trust);

// The host name of an absolute address, lower case, without its port; empty
// when the address cannot be read.
std::string hostNameOf(std::string_view address);

// The caller's headers for the next request of a redirect: a post turned into
// a plain GET drops the headers that describe its body, and a request to
// another host drops the caller's Host.
std::vector<HttpHeader> headersAfterRedirect(const std::vector<HttpHeader>& headers,
                                             bool bodyDropped, bool hostChanged);

}  // namespace tesmira
