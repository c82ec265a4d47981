/*
 * Starts a simulated marketplace whose clock is frozen at one local time, then configures and
 * starts the desktop program against it, with temporary settings and data directories and
 * shortened pauses. It also provides helpers that tests call while the event loop runs.
 * awaitLoginForm and logInThroughThePane drive the login pane through runScript, and settle polls
 * every shop's handler queue. disagreement and requestCrossingShops compare what is shown or
 * requested with the shops' state. whenModalOpens and awaitModal share the file-level counter
 * modalActsPending, so a test arms whenModalOpens before the action that opens a dialog and calls
 * awaitModal afterwards.
 */
#include "desktop_session.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWindow>
#include <memory>
#include <regex>
#include <set>

#include "settings/open_shops.h"
#include "shell/activity_line.h"
#include "ui/gbk_qt.h"

namespace tesmira::test {

DesktopSession::DesktopSession(marketsim::Scenario scenario, SessionStart start)
    : clock(localTimeOf(2026, 12, 11, 9, 0, 0)) {
    // The marketplace's time is captured once, so it stays at the start time even when the test
    // later moves the program's clock.
    const LocalTime marketplaceNow = clock.now();
    scenario.now = [marketplaceNow] { return marketplaceNow; };
    marketplace = std::make_unique<marketsim::Marketplace>(std::move(scenario));
    // A marketplace that cannot start ends the whole test process.
    if (!marketplace->start())
        qFatal("the simulated marketplace does not start");
    // The ports are read while the marketplace is still running, so they stay known after the stop
    // on a down start and can be passed back to start() later.
    port = marketplace->port();
    httpPort = marketplace->httpPort();
    ui::DesktopConfig config;
    config.hosts = marketplace->hosts();
    config.settingsDirectory = settings.path();
    config.journalFile = data.path() / "journal.sqlite";
    config.logDirectory = data.path() / "log";
    config.versions = "tesmira test\nQt " + ui::qtVersionText() + "\n";
    config.requestOptions.extraCaFile = marketplace->caFile();
    config.trustedAuthorityFile = marketplace->caFile();
    config.clock = &clock;
    config.pauseScale = 0.01;
    // A request from the program to end itself is counted here instead of ending the test process.
    config.endProcess = [this] { ++endRequests; };
    config.startHidden = start.hidden;
    config.offerAutostart = start.offerAutostart;
    // The program is only constructed after this, so on a down start it never sees the
    // marketplace's ports open.
    if (!start.marketplaceUp)
        marketplace->stop();
    // The open shops must be on disk before the program starts, so that it reads them at start-up.
    if (!start.openShops.empty() && !saveOpenShops(settings.path(), start.openShops))
        qFatal("Config.ini cannot be written");
    desktop = std::make_unique<ui::DesktopProgram>(std::move(config));
    desktop->start();
}

QString DesktopSession::status() const {
    return desktop->window().shownShop().statusText().text();
}

bool DesktopSession::awaitLoginForm(int timeoutMs) {
    return awaitLoginForm(window().shownShop(), timeoutMs);
}

bool DesktopSession::awaitLoginForm(ui::ShopView& shop, int timeoutMs) {
    QWebEngineView& pane = shop.loginBrowserView();
    return QTest::qWaitFor(
        [&] {
            // The path test comes first, and && skips the script unless the pane is already on the
            // login page. The form counts as shown only when its inline display style is exactly
            // 'block'.
            return pane.url().path().endsWith(QStringLiteral("/member/login.jhtml")) &&
                   runScript(pane, QStringLiteral("(function() {"
                                                  "  var form = document.getElementById("
                                                  "      'J_StaticForm');"
                                                  "  return !!form && form.style.display == "
                                                  "      'block';"
                                                  "})()"))
                       .toBool();
        },
        timeoutMs);
}

void DesktopSession::logInThroughThePane() {
    // Uses a default-constructed Account for the credentials.
    logInThroughThePane(window().shownShop(), marketsim::Account{});
}

void DesktopSession::logInThroughThePane(ui::ShopView& shop, const marketsim::Account& account) {
    // The trailing true makes true the script's value, which runScript returns.
    runScript(shop.loginBrowserView(),
              QStringLiteral("document.getElementById('TPL_username_1').value = '%1';"
                             "document.getElementById('TPL_password_1').value = '%2';"
                             "document.getElementById('J_SubmitStatic').click(); true;")
                  .arg(QString::fromStdString(account.loginName),
                       QString::fromStdString(account.password)));
}

bool DesktopSession::settle(int timeoutMs) {
    ui::MainWindow& main = window();
    return QTest::qWaitFor(
        [&] {
            // A single shop whose queue is busy or still holds chains makes this poll fail, and
            // qWaitFor tries again until the time-out.
            for (int i = 0; i < main.shopCount(); ++i) {
                HandlerQueue& handlers = main.shopView(i).handlers();
                if (!handlers.idle() || handlers.chains() != 0)
                    return false;
            }
            return true;
        },
        timeoutMs);
}

namespace {

// What one shop's status bar and texts say against its facts.
void checkShop(ui::ShopView& view, QStringList& wrong) {
    const SharedState& state = view.shop().state;
    const QString line = ui::fromGbk(activityLine(state));
    const QString status = view.statusText().text();
    const std::optional<StatusMessage>& message = state.activity.message;
    // The status bar may hold either the state's activity line or the text of the message that
    // currently stands.
    if (status != line && !(message && status == ui::fromGbk(message->text)))
        wrong << QStringLiteral("the status bar says '%1', the state '%2'").arg(status, line);
    for (const QString& shown : {status, line}) {
        if (state.accountName.empty() && shown.contains(QStringLiteral("登录成功")))
            wrong << QStringLiteral("'%1' without a login").arg(shown);
        // A lastReadAt of 0 means no reading has happened yet.
        if (state.activity.lastReadAt == 0 && shown.contains(QStringLiteral("运行中")))
            wrong << QStringLiteral("'%1' before the orders were read").arg(shown);
        if (shown.contains(QStringLiteral("数据读取完成")) &&
            (state.activity.unreadablePage || state.activity.lastReadAt == 0))
            wrong << QStringLiteral("'%1' with no reading done").arg(shown);
    }
}

}  // namespace

QString disagreement(DesktopSession& session) {
    ui::MainWindow& window = session.window();
    QStringList wrong;
    QStringList tipLines;
    bool working = true;
    for (int i = 0; i < window.shopCount(); ++i) {
        ui::ShopView& view = window.shopView(i);
        const SharedState& state = view.shop().state;
        checkShop(view, wrong);
        const QString line = ui::fromGbk(activityLine(state));
        // With one shop, the expected tip is the account name, a newline and the activity line, or
        // the line alone before any login. With several shops, each line is the shop's label, a
        // fullwidth colon and the shop's activity line.
        if (window.shopCount() == 1)
            tipLines << (state.accountName.empty()
                             ? line
                             : ui::fromGbk(state.accountName) + QLatin1Char('\n') + line);
        else
            tipLines << ui::fromGbk(shopLabel(view.shop())) + QStringLiteral("：") + line;
        // The icon should be coloured only if every shop is working. With zero shops, working
        // stays true.
        working = working && activityWorking(state);
    }
    const QString tip = window.trayIcon().icon().toolTip();
    const QString expectedTip = tipLines.join(QLatin1Char('\n'));
    if (tip != expectedTip)
        wrong << QStringLiteral("the tip says '%1', the state '%2'").arg(tip, expectedTip);
    if (window.trayIcon().working() != working)
        wrong << QStringLiteral("the icon is %1 while %2 rate")
                     .arg(window.trayIcon().working() ? QStringLiteral("coloured")
                                                      : QStringLiteral("greyed"),
                          working ? QStringLiteral("every shop can")
                                  : QStringLiteral("a shop cannot"));
    ui::ShopView& shown = window.shownShop();
    // The pane must stay visible while the shown shop has no login and the window itself is
    // visible.
    if (shown.shop().state.accountName.empty() && window.isVisible() &&
        !shown.loginBrowserView().isVisible())
        wrong << QStringLiteral("the pane is hidden before any login");
    return wrong.join(QStringLiteral("; "));
}

namespace {

// The shop whose session a token names: the marketplace's tokens end in the
// account's number. -1 for none of them.
int shopOfToken(const std::string& token, const std::vector<marketsim::Account>& accounts) {
    for (int shop = 0; shop < static_cast<int>(accounts.size()); ++shop)
        if (token.ends_with("x" + accounts[shop].numericId))
            return shop;
    return -1;
}

}  // namespace

// Every request the marketplace took: one shop's session at most, and no
// order of another shop's (nor any order without a session). Empty when all
// holds, else the first that does not.
QString requestCrossingShops(marketsim::Marketplace& marketplace,
                             const std::map<std::string, int>& owners,
                             const std::vector<marketsim::Account>& accounts) {
    // This pattern matches 16-digit numbers starting with 3, such as 3100000000010005, wherever
    // they occur in the target or the body.
    const std::regex orderNumber("3[0-9]{15}");
    for (const marketsim::LoggedRequest& request : marketplace.log().requests()) {
        std::set<int> sessions;
        for (const auto& [name, value] : request.cookies)
            if (name == "_tb_sess")
                sessions.insert(shopOfToken(value, accounts));
        // A request fails here if it carries tokens from two distinct shops, or one known token
        // plus an unknown one (counted as -1).
        if (sessions.size() > 1)
            return QStringLiteral("%1 carries the sessions of several shops")
                .arg(QString::fromStdString(request.path()));
        const std::string named = request.target + " " + request.body;
        for (auto found = std::sregex_iterator(named.begin(), named.end(), orderNumber);
             found != std::sregex_iterator(); ++found) {
            const auto owner = owners.find(found->str());
            // Numbers that are not in owners are ignored, so other 16-digit values do not raise
            // false alarms.
            if (owner == owners.end())
                continue;
            // At this point the set holds at most one shop, so begin() is that shop's index.
            if (sessions.empty() || *sessions.begin() != owner->second)
                return QStringLiteral("%1 names shop %2's order %3 in %4")
                    .arg(QString::fromStdString(request.path()))
                    .arg(owner->second)
                    .arg(QString::fromStdString(owner->first))
                    .arg(sessions.empty()
                             ? QStringLiteral("no session")
                             : QStringLiteral("shop %1's session").arg(*sessions.begin()));
        }
    }
    return {};
}

namespace {
// The count of actions armed by whenModalOpens that have not yet finished; awaitModal waits for it
// to reach zero.
int modalActsPending = 0;
}  // namespace

bool awaitModal(int timeoutMs) {
    return QTest::qWaitFor([] { return modalActsPending == 0; }, timeoutMs);
}

void whenModalOpens(std::function<void(QWidget*)> act) {
    // The count is raised before polling starts, so a later awaitModal waits even if the dialog
    // has not opened yet.
    ++modalActsPending;
    auto* poll = new QTimer;
    poll->setInterval(20);
    // Polls every 20 ms and gives up 20 seconds after arming.
    auto deadline = std::make_shared<QDeadlineTimer>(20000);
    QObject::connect(poll, &QTimer::timeout, [poll, deadline, act = std::move(act)] {
        // An open popup menu is preferred over a modal widget.
        QWidget* modal = QApplication::activePopupWidget();
        if (modal == nullptr)
            modal = QApplication::activeModalWidget();
        // The deadline is checked before the widget, so a window that appears only after expiry is
        // not acted on.
        if (deadline->hasExpired()) {
            // Nothing opened: the caller's checks will say so.
            poll->stop();
            poll->deleteLater();
            --modalActsPending;
            return;
        }
        if (modal == nullptr || !modal->isVisible())
            return;
        // The timer is stopped before act runs, because act may spin the event loop and would
        // otherwise be called again on the next tick.
        poll->stop();
        poll->deleteLater();
        act(modal);
        // The count drops only after act returns, so awaitModal also covers the work act does.
        --modalActsPending;
    });
    poll->start();
}

void saveScreenshot(QWidget& window, const QString& name) {
    QDir().mkpath(QStringLiteral(TESMIRA_SCREENSHOT_DIR));
    // The screen's own picture of the window, frame included where a window
    // manager drew one, so that the browser pane's content is in it as the
    // seller sees it.
    QTest::qWait(300);
    // frameGeometry is in screen coordinates, and grabWindow(0, …) copies that rectangle from the
    // whole screen, including anything drawn over the window.
    const QRect frame = window.frameGeometry();
    const QPixmap picture =
        window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    picture.save(QStringLiteral(TESMIRA_SCREENSHOT_DIR "/") + name);
}

void selectOnly(QTreeWidget& list, int row) {
    list.clearSelection();
    list.topLevelItem(row)->setSelected(true);
    // NoUpdate moves the current item without touching the single selection made on the line
    // above.
    list.setCurrentItem(list.topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
}

QVariant runScript(QWebEngineView& view, const QString& script) {
    QVariant answer;
    bool done = false;
    // The callback writes into locals of this call. It arrives through the event loop that
    // qWaitFor runs.
    view.page()->runJavaScript(script, [&](const QVariant& result) {
        answer = result;
        done = true;
    });
    // On a time-out, the warning is logged and an invalid QVariant is returned.
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        qWarning("the pane did not answer the script");
    return answer;
}

}  // namespace tesmira::test
