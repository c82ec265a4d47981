#pragma once
// What the simulated marketplace holds and how it misbehaves: the seller's
// account, the sold orders, and faults per endpoint, set by tests and the demo.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "text/local_time.h"

namespace marketsim {

// The seeded seller's name, "星光小店", in GBK.
std::string defaultAccountName();

struct Account {
    std::string loginName = "demo";
    std::string password = "demo1234";
    std::string accountName = defaultAccountName();  // GBK, shown on the home page
    std::string numericId = "2208812345";
};

// The seller's shop number `shop` (from 1) beside the seeded one: a login of
// its own ("demo2", "demo3", ... with the same password), a name and an id.
Account shopAccount(int shop);

struct SeedOrder {
    std::string orderId;
    std::string buyerNick;  // GBK
    bool buyerRated = false;
    std::int64_t dealSecondsAgo = 3 * 86400;     // before the scenario's "now"
    std::optional<tesmira::LocalTime> dealTime;  // a fixed deal time instead
    int items = 1;
    bool dealTimeAsDataField = true;  // else the page shows only the confirm-time element
    int shop = 0;                     // N: the scenario's moreShops[N - 1]'s
};

enum class Endpoint {
    homePage,
    loginPage,
    loginPost,
    soldOrdersQuery,
    soldItemsPage,
    tradeDetailPage,
    archivedTradePage,
    orderDetail,
    rateForm,
    ratePost,
    ratingsPage,
    rateDetailPage,
    avatar,
    verificationPage,
    verificationPost,
    errorPage,
    other,
};

enum class FaultKind {
    emptyBody,    // status 200, no body
    serverError,  // status 500 with an HTML body
    reset,        // the connection is reset instead of an answer
    stall,        // the answer waits `stallSeconds` before it comes
    refuse,       // the rating post answers without the success text
    // The answer comes one byte every `dripSeconds`, as over a dying line:
    // a client without a time-out per read waits for ever.
    slowDrip,
    // The front door answers by itself, not relaying the request: status 200,
    // a GBK page in chunks of filler that never end, until the client goes.
    endlessBody,
    // Status 200 with a gzip body of some 200 KB that inflates to 64 MiB.
    gzipBomb,
    // A 302 to the login page, as for a request whose session has lapsed.
    redirectToLogin,
    // A 302 to the same path on elsewhere.localhost, outside the marketplace's
    // domain, whose requests the front door logs and answers 404.
    redirectElsewhere,
    // A 302 to the same host and path over plain http, on the http port.
    redirectToHttp,
    // The site serves the request (a rating post is taken) but the client
    // never gets the answer: the front door drops it and resets the connection.
    takeThenReset,
    // Status 200 and the page as usual, but without what a reader of it
    // relies on: the home page's profile, the sold orders' "window.data", an
    // order detail's deal time, the rating form's head fields, the rating
    // answer's success text (the rating itself is taken). As after the
    // marketplace changed its pages.
    withoutFragment,
    // The home page with its profile written in a markup of its own.
    changedProfile,
};

struct FaultRule {
    Endpoint endpoint;
    FaultKind kind;
    int onRequest = 0;  // the Nth request of the endpoint (from 1); 0 for every one
    // With `onRequest` N > 0, the rule lasts through request M >= N of the
    // endpoint; 0 (or an M before N) for request N alone.
    int throughRequest = 0;
    // The requests of one shop's session only (0 the seeded shop's, N
    // moreShops[N - 1]'s); -1 for every request. The count above is the
    // endpoint's over every shop.
    int shop = -1;
};

struct Scenario {
    Scenario();

    Account account;
    // The seller's other shops, each with a login of its own: shop N (from
    // 1) is moreShops[N - 1], its orders are those seeded with shop N, and a
    // session sees only its own shop's.
    std::vector<Account> moreShops;
    std::vector<SeedOrder> orders;
    std::string compression;  // "", "gzip" or "deflate"
    std::vector<FaultRule> faults;
    double stallSeconds = 5;
    double dripSeconds = 1;  // between two bytes of a slowDrip answer
    // The backend's threads. Each kept-alive connection holds one for as
    // long as it stays open: five shops' panes and clients at once keep more
    // than the usual number open, and a request finding every thread held
    // waits past the program's time-out.
    int backendThreads = 32;
    // From the Nth data request on (sold-orders query, order detail), the
    // marketplace wants a verification code until it is answered; 0 never.
    int verificationOnRequest = 0;
    std::string verificationCode = "8421";
    // When set, answers the sold-orders query for a page number instead of the
    // seeded orders: for pages the marketplace would never send.
    std::function<std::string(int pageNumber)> soldOrdersAnswer;
    // Bytes of filler after the home page's profile, for pages of several
    // megabytes; and bytes served as the avatar instead of its picture.
    std::size_t homePagePadding = 0;
    std::optional<std::string> avatarBytes;
    // "Now" for the deal times; the system's local time unless a test sets it.
    std::function<tesmira::LocalTime()> now;

    // `count` orders of `shop` with Chinese buyer nicks, every third rated by
    // the buyer, deal times spread from `newestDaysAgo` back by `spacingHours`;
    // each shop's order numbers are its own.
    static std::vector<SeedOrder> sampleOrders(int count, double newestDaysAgo = 1,
                                               double spacingHours = 7, int shop = 0);
    // Every shop's account, the seeded one first.
    std::vector<Account> accounts() const;
};

// Which endpoint a request is for, from its method, host name and path.
Endpoint endpointOf(const std::string& method, const std::string& hostName,
                    const std::string& path);

// The faults that shape an answer go from the front door to the site by these
// names, in a header of the relayed request; those of the connection have none.
std::string siteFaultName(FaultKind kind);
std::optional<FaultKind> siteFaultNamed(const std::string& name);

// Whether an endpoint carries the marketplace's data to the program's own requests.
bool isDataEndpoint(Endpoint endpoint);

}  // namespace marketsim
