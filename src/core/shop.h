#pragma once
// One shop the seller runs: its state, its session (the cookie store its
// requests and its browser pane share), its controls (its lists, its pane,
// its timers, its handler queue, and the program's tray, journal and log it
// uses), and the marketplace it talks to. Every handler takes the shop it
// works for; nothing of it is global, and nothing of one shop reaches
// another's.

#include <filesystem>
#include <memory>

#include "core/controls.h"
#include "core/handler_queue.h"
#include "core/marketplace_hosts.h"
#include "core/rating_journal.h"
#include "core/shared_state.h"
#include "text/local_time.h"

namespace tesmira {

class CookieStore;  // the HTTP client's, shared with the browser panes
struct Program;     // the program the shop belongs to

struct Controls {
    OrderList& pendingList;
    OrderList& ratedList;
    StatusBar& statusBar;
    Timer& autoRateTimer;
    Timer& refreshTimer;
    Timer& resyncTimer;     // reads the sold orders again while the program runs
    Timer& paneRetryTimer;  // loads the pane's page again after it could not
    LoginPane& loginBrowser;
    PopupOpener& popup;
    BadRatingConfirmation& confirmation;
    Clipboard& clipboard;
    TrayIcon& trayIcon;
    HandlerQueue& handlers;  // every handler runs through it, one at a time
    MainWindowView& window;
    const PictureScaler& pictures;
    const Clock& clock;
    RatingJournal& journal;  // every rating attempt, for the seller's record
    EventLog& log;           // what happened, for whoever maintains the program
};

struct Shop {
    SharedState state;
    MarketplaceHosts hosts;
    std::filesystem::path settingsDirectory;
    CookieStore& cookies;
    Controls controls;
    // Its place in the program's bar, from 1, for a shop with no login yet.
    int number = 1;
    // The program the shop belongs to, with its other shops.
    Program* program = nullptr;
};

}  // namespace tesmira
