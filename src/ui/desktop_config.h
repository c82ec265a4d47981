#pragma once
// What the desktop program is given: the program itself and the demo differ
// only here. No Qt in this header, so the program's entry points need none.

#include <filesystem>
#include <functional>
#include <string>

#include "core/marketplace_hosts.h"
#include "net/http_exchange.h"
#include "text/local_time.h"

namespace tesmira::ui {

struct DesktopConfig {
    MarketplaceHosts hosts;
    std::filesystem::path settingsDirectory;
    std::filesystem::path journalFile;   // the journal of ratings (SQLite)
    std::filesystem::path logDirectory;  // the program's log, a file a day
    std::string versions;                // of the program and its libraries, for the diagnostics
    HttpRequestOptions requestOptions;   // an empty user agent means the pane's own
    // A certificate authority the browser panes accept besides the system's
    // roots (the simulated marketplace's); empty for none.
    std::string trustedAuthorityFile;
    const Clock* clock = &systemClock();
    double pauseScale = 1;  // shortens the pauses between requests (tests, benchmarks)
    // Ends the process; by default the application's event loop ends with 0.
    std::function<void()> endProcess;
    // When set, one copy of the program at a time under this name: a second
    // brings the first's window back and ends.
    std::string singleInstanceName;
    bool offerAutostart = true;  // the tray's "开机自动启动"; the demo has none
    bool startHidden = false;    // in the tray, where there is one (the session's autostart)
    // The exchanges wait on the UI thread itself, as earlier versions did (a
    // benchmark's reference); by default they wait on a worker thread.
    bool exchangesOnUiThread = false;
};

// The version of Qt the program runs on.
std::string qtVersionText();

// The program's entry: the application, the program on `configure()`'s
// configuration (made once the application exists), its event loop.
int runDesktop(int& argc, char** argv, const std::function<DesktopConfig()>& configure);

}  // namespace tesmira::ui
