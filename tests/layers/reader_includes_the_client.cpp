// A reader of the marketplace's pages that reaches up for the HTTP client: the
// build refuses it (test layers.BackwardsIncludeFails), while the handlers'
// layer, which stands above the client, takes the same include.
#include "net/http_exchange.h"
