#pragma once
// Whether the marketplace can be reached, from the pane's loads and the
// program's own requests. A pane that cannot load a page shows a page of the
// program's own with the cause in plain words, the time of the next try and
// a 重试 link, and tries again after 10 s, 30 s, 1, 2 and 5 minutes, then
// every 5 minutes, and at once when the system reports the network back.

#include <string>

#include "core/shop.h"

namespace tesmira {

// The pane could not load `address`.
void paneLoadFailed(Shop& shop, std::string address, ConnectionFailure failure);

// The retry timer fell due: the pane tries the page again.
void paneRetryTick(Shop& shop);

// The system reports a network again: whatever waits for one tries now.
void networkBack(Shop& shop);

// Something came from the marketplace: the pane loaded one of its pages, or
// one of the program's own requests was answered.
void marketplaceAnswered(Shop& shop);

// One of the program's own requests got no answer; several in a row make
// the marketplace unreachable until one is answered.
void exchangeUnanswered(Shop& shop, ConnectionFailure failure);

// The wait before the pane's try after `failures` failed loads in a row.
int paneRetryDelayMs(int failures);

// The page the pane shows meanwhile, GBK.
std::string unreachablePage(const Activity& activity);

}  // namespace tesmira
