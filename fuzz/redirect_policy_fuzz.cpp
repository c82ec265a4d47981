// The address a redirect of the marketplace points to: a redirect the
// program follows is https, and its host is the marketplace's, by the same
// parser that the request then uses.

#include <strings.h>

#include "fuzz_input.h"
#include "net/redirect_policy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    fuzz::SlowInputWatch watch(data, size);
    const std::string address(fuzz::textOf(data, size));
    static const RedirectTrust trust{
        .hosts = {"rate.market.localhost:8443", "wwc.cdn.localhost:8443"},
        .domain = "market.localhost"};
    if (!isTrustedRedirect(address, trust))
        return 0;
    const std::string host = hostNameOf(address);
    fuzz::require(host == "market.localhost" || host.ends_with(".market.localhost") ||
                      host == "wwc.cdn.localhost",
                  "a followed redirect stays on the marketplace's hosts");
    fuzz::require(
        strncasecmp(address.c_str(), "https:", 6) == 0 || address.find("://") == std::string::npos,
        "a followed redirect is https");
    return 0;
}
