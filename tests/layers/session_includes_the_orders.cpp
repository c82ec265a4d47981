// A handler of the session (or of one rating) that reaches up for the
// reading of the orders: the build refuses it below the orders' layer, and
// the orders' own layer and the shell above take the same include.
#include "orders/resync.h"
