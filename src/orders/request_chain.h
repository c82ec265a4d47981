#pragma once
// One chain of the program's own requests at a time: a sold-orders query, a
// deadline lookup or a resync. The lookup and the resync handle the window's
// events in their pauses, where a trade page loading in the pane or the
// resync's timer would otherwise start a second chain inside the first.
//
// The outermost chain, when it ends, sets the next resync by how it went:
// soon after a failure (backing off), in the usual rhythm after a success.

#include "core/shop.h"

namespace tesmira {

enum class ChainKind {
    soldOrders,  // reads the sold orders (and then their deal times)
    deadlines,   // looks up deal times only
};

class RequestChain {
public:
    RequestChain(Shop& shop, ChainKind kind);
    ~RequestChain();
    RequestChain(const RequestChain&) = delete;
    RequestChain& operator=(const RequestChain&) = delete;

    // Something in the chain ended before its work was done.
    void endedEarly();
    // Another account's session has begun since the chain began: the chain
    // makes no further request, and its end leaves the new session's state be.
    bool outdated() const;

private:
    Shop& shop_;
    ChainKind kind_;
    bool outermost_;
    std::uint64_t sessionNumber_;
};

bool requestChainRunning(const Shop& shop);

}  // namespace tesmira
