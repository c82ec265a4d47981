#pragma once
// The desktop program as the demo runs it, the simulated marketplace inside,
// for tests that drive its windows: a clock the test moves, short pauses, a
// settings directory of its own, and an end that is recorded instead of
// ending the test.

#include <QString>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "marketplace.h"
#include "support/fixed_clock.h"
#include "support/temporary_directory.h"
#include "ui/desktop_program.h"

namespace tesmira::test {

// How a session starts.
struct SessionStart {
    // False: the marketplace's ports are closed at start, as for a
    // laptop whose network is not up yet; marketplace->start(port,
    // httpPort) opens them.
    bool marketplaceUp = true;
    bool hidden = false;         // in the tray, as the session's autostart starts it
    bool offerAutostart = true;  // the demo offers none
    // The shops Config.ini says were open when the program last ran (GBK
    // account names), written before it starts.
    std::vector<std::string> openShops = {};
};

struct DesktopSession {
    explicit DesktopSession(marketsim::Scenario scenario, SessionStart start = {});

    FixedClock clock;  // the program's; the marketplace keeps the start time
    TemporaryDirectory settings;
    TemporaryDirectory data;  // the per-user data directory: the journal of ratings
    std::unique_ptr<marketsim::Marketplace> marketplace;
    std::unique_ptr<ui::DesktopProgram> desktop;
    int endRequests = 0;
    int port = 0, httpPort = 0;  // the marketplace's, open or not

    ui::MainWindow& window() { return desktop->window(); }
    QString status() const;
    // Waits until the shown shop's pane (or `shop`'s) shows the marketplace's
    // login page switched to its account-and-password form; false on a
    // time-out.
    bool awaitLoginForm(int timeoutMs = 60000);
    static bool awaitLoginForm(ui::ShopView& shop, int timeoutMs = 60000);
    // Fills and submits the login form shown in the shown shop's pane (or
    // `shop`'s), as the seller does, with the scenario's first account (or
    // `account`).
    void logInThroughThePane();
    static void logInThroughThePane(ui::ShopView& shop, const marketsim::Account& account);
    // Waits until every handler started so far has ended: none holds the
    // turn, none waits for it, none is paused. False on a time-out.
    bool settle(int timeoutMs = 60000);
};

// What the seller reads against the program's facts, between two handlers'
// turns: each shop's status bar holds its state's line or the message that
// stands; the tip holds the account and the line (with several shops, a
// line per shop, named); the icon is greyed unless every shop can rate; and
// no text claims a login, a reading or a running that the facts deny. Empty
// when all holds, else what does not.
QString disagreement(DesktopSession& session);

// The status lines while the deal times are looked up, and once the orders
// are read and the program runs on its own.
inline bool isLookingUp(const QString& status) {
    return status.startsWith(QStringLiteral("正在读取评价到期时间（"));
}
inline bool isRunning(const QString& status) {
    return status.startsWith(QStringLiteral("自动评价运行中"));
}

// Every request the marketplace took, against the shops' sessions: one
// shop's session at most, and no order of another shop's (nor any order
// without a session). `owners`: each order's shop, an index of `accounts`
// (the scenario's, the seeded one first). Empty when all holds, else the
// first request that does not.
QString requestCrossingShops(marketsim::Marketplace& marketplace,
                             const std::map<std::string, int>& owners,
                             const std::vector<marketsim::Account>& accounts);

// Runs `act` on the modal window (or popup menu) that opens next, once it
// shows. Nothing that opens one waits for it: awaitModal() does.
void whenModalOpens(std::function<void(QWidget*)> act);
// Waits until the `act` given last has run and returned; false when no modal
// opened in time.
bool awaitModal(int timeoutMs = 30000);

// Saves a picture of `window` as `name` in the build's screenshot directory.
void saveScreenshot(QWidget& window, const QString& name);

// Makes `row` the list's only selected row and its current one, as a click does.
void selectOnly(QTreeWidget& list, int row);

// Runs the pane's script and waits for its answer.
QVariant runScript(QWebEngineView& view, const QString& script);

}  // namespace tesmira::test
