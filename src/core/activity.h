#pragma once
// What the program is doing, for the seller to read at a glance: the facts
// the status line, the tray's tip and the tray icon are made from. Each
// handler that changes one of them shows the line again.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tesmira {

// Why the marketplace could not be reached, in the words a seller knows.
enum class ConnectionFailure {
    networkDown,       // no network at all
    hostNotFound,      // the name did not resolve
    refused,           // nothing listens, or a firewall said no
    secureConnection,  // the TLS handshake or the certificate failed
    timedOut,
    connectionLost,  // reset or closed before the answer was whole
    other,
};

// The marketplace's pages the program reads, each with what it relies on.
enum class PageKind {
    homePage,     // the account's profile fragment
    soldOrders,   // the "window.data" block and its rows
    orderDetail,  // the deal time
    rateForm,     // the form's head fields and its item blocks
    rateAnswer,   // the success text
};
inline constexpr int pageKindCount = 5;

// Answers of one kind of page that lacked what the program reads in them.
struct PageCheck {
    int missesInARow = 0;
    bool ofDifferentPages = false;  // not all of them for one order or page
    std::string lastMiss;           // which order or page the last miss was for
};

// The states the seller tells apart, each with its line.
enum class ActivityKind {
    notLoggedIn,
    readingOrders,
    running,
    paused,  // running, with automatic rating paused by the seller
    loginLapsed,
    verificationAsked,
    unreachable,
    unreadablePage,
};

struct Activity {
    // Reading the orders: the sold orders' page under way, or the deal times
    // looked up so far of how many. Zero when nothing is read.
    int soldOrdersPage = 0;
    int dealTimesRead = 0, dealTimesToRead = 0;
    // Seconds since the epoch, local clock; 0 for never or none set.
    std::int64_t lastReadAt = 0;  // the sold orders last read through
    std::int64_t nextReadAt = 0;  // the next resync
    std::int64_t ratedToday = 0;  // confirmed ratings since midnight

    // The marketplace cannot be reached, and since when. The next try is the
    // pane's where it waits to try again, else the next resync.
    std::optional<ConnectionFailure> unreachable;
    std::int64_t unreachableSince = 0;
    int unansweredInARow = 0;      // the program's own requests
    int paneRetries = 0;           // the pane's tries since its last page loaded
    std::int64_t paneRetryAt = 0;  // 0 when the pane waits for nothing
    std::string failedAddress;     // what the pane could not load

    bool verificationAsked = false;  // the session waits for a code, not a login

    // The page the program could not read twice in a row, if any.
    std::optional<PageKind> unreadablePage;
    std::array<PageCheck, pageKindCount> pageChecks;

    // What the seller was last shown, so that a line shown already is not
    // written again over a command's own message.
    std::string shownLine;
    ActivityKind shownKind = ActivityKind::notLoggedIn;
};

}  // namespace tesmira
