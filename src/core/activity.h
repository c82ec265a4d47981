#pragma once
// What the program is doing, for the seller to read at a glance: the facts
// the status line, the tray's tip, the tray icon and its balloons are made
// from. Handlers change the facts; what the seller reads is computed from
// them once each handler has had its turn (shell/activity_line.h), and no
// handler writes it.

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
    firstRead,      // logged in, the orders not read through yet
    readingOrders,  // a reading of the orders under way
    running,
    paused,  // running, with automatic rating paused by the seller
    loginLapsed,
    verificationAsked,
    unreachable,
    unreadablePage,
    noGoodText,  // logged in, and no good text can be posted as the seller wrote it
};

// A text the seller reads in the status bar in place of the state's line for
// a while: a command's own answer, or a word on the work (a tick's count).
enum class MessageKind {
    command,   // stands until the state changes or another message comes
    progress,  // the same, and only while the state is a working one
};
struct StatusMessage {
    std::string text;  // GBK
    MessageKind kind = MessageKind::command;
    // The state it was said in, once it has been shown; it stands while that
    // state holds.
    std::optional<ActivityKind> saidIn;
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

    // The marketplace asks for a verification code in the pane, before a
    // login or during a session; cleared by the next marketplace page.
    bool verificationAsked = false;

    // The page the program could not read twice in a row, if any.
    std::optional<PageKind> unreadablePage;
    std::array<PageCheck, pageKindCount> pageChecks;

    // The status bar's message, if one stands (say / sayProgress).
    std::optional<StatusMessage> message;

    // What the seller was last shown, so that nothing shown already is
    // written again, and a balloon comes once per state entered.
    struct Shown {
        std::string statusText;
        std::optional<ActivityKind> kind;  // none before the first showing
    } shown;
};

// The status bar says `text`, a command's own answer, until the state changes
// or another message comes.
inline void say(Activity& activity, std::string text) {
    activity.message = StatusMessage{std::move(text), MessageKind::command, std::nullopt};
}
// A word on the work, shown only while the program works as it should.
inline void sayProgress(Activity& activity, std::string text) {
    activity.message = StatusMessage{std::move(text), MessageKind::progress, std::nullopt};
}

}  // namespace tesmira
