/*
 * Turns each shop's state into what the seller sees. activityKind ranks the state's facts into one
 * kind, and activityLine, balloonFor and activityWorking each build their result from that kind.
 * present runs presentStatus for each shop, then sets the tray tip and icon from all shops
 * together. Writes happen only on change: the last kind, text, tip and working flag are kept in
 * activity.shown and program.shown, and a balloon fires only when a shop's kind differs from the
 * kind recorded on the previous pass.
 */
#include "shell/activity_line.h"

#include "session/problem_words.h"
#include "settings/settings_store.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

// A zero time means none is recorded yet and gets a fixed text instead of a clock reading.
std::string clockText(std::int64_t secondsSinceEpoch) {
    if (secondsSinceEpoch == 0)
        return std::string(gbk::notYetTime);
    return timeText(LocalTime{secondsSinceEpoch}).substr(11, 5);  // HH:MM
}

// The states in which the program works as it should: a word on the work may
// stand in the status bar, and says nothing the state denies.
bool isWorking(ActivityKind kind) {
    // presentStatus drops a progress message once the state leaves these four kinds, for instance
    // when a running shop becomes unreachable.
    return kind == ActivityKind::running || kind == ActivityKind::paused ||
           kind == ActivityKind::readingOrders || kind == ActivityKind::firstRead;
}

constexpr int balloonMs = 10000;

// The balloon for a state the seller must act on, none for the others.
std::optional<std::string> balloonFor(const SharedState& state, ActivityKind kind) {
    // present calls this only when a shop's kind differs from the kind shown last, so each balloon
    // comes once per entry into its state.
    switch (kind) {
        case ActivityKind::loginLapsed:
            return std::string(gbk::sessionLapsedBalloonText);
        case ActivityKind::verificationAsked:
            // Before a login the seller is at the pane already.
            if (state.accountName.empty())
                return std::nullopt;
            return std::string(gbk::enterVerificationCodeText);
        case ActivityKind::unreadablePage:
            // The dereference holds because activityKind yields unreadablePage only while that
            // optional is set.
            return unreadableLine(*state.activity.unreadablePage);
        case ActivityKind::noGoodText:
            return activityLine(state);
        default:
            return std::nullopt;
    }
}

}  // namespace

// The first test that holds decides: unreachable outranks a verification request, which outranks a
// lapsed login, down to running or paused. A lapse counts only for a logged-in shop.
ActivityKind activityKind(const SharedState& state) {
    const Activity& activity = state.activity;
    const bool loggedIn = !state.accountName.empty();
    if (activity.unreachable)
        return ActivityKind::unreachable;
    if (activity.verificationAsked)
        return ActivityKind::verificationAsked;
    if (loggedIn && state.recovery.sessionInterrupted)
        return ActivityKind::loginLapsed;
    if (activity.unreadablePage)
        return ActivityKind::unreadablePage;
    if (!loggedIn)
        return ActivityKind::notLoggedIn;
    // (A session always has a good text unless its files' texts were left out.)
    if (goodTextsOf(state).empty() && textFaultOf(state, RateKind::good))
        return ActivityKind::noGoodText;
    // Reading shows only while a chain runs and a page or deal-time count is nonzero; otherwise
    // the tests below decide.
    if (state.recovery.chainRunning &&
        (activity.soldOrdersPage > 0 || activity.dealTimesToRead > 0))
        return ActivityKind::readingOrders;
    // Running only once the orders were read through: before that there is
    // nothing the program could rate.
    if (activity.lastReadAt == 0)
        return ActivityKind::firstRead;
    return state.autoRateEnabled ? ActivityKind::running : ActivityKind::paused;
}

// Only running counts outright; firstRead, paused and every fault kind grey the icon. A reading
// counts only after an earlier finished read with automatic rating on.
bool activityWorking(const SharedState& state) {
    switch (activityKind(state)) {
        case ActivityKind::running:
            return true;
        case ActivityKind::readingOrders:
            // A reading again: the orders read before are rated meanwhile.
            return state.activity.lastReadAt != 0 && state.autoRateEnabled;
        default:
            return false;
    }
}

// Built from the same kind activityKind gives, so the line never speaks of a state the kind
// denies.
std::string activityLine(const SharedState& state) {
    const Activity& activity = state.activity;
    switch (activityKind(state)) {
        case ActivityKind::unreachable:
            // The next-try clock prefers the pane's retry time when it is nonzero, else the next
            // scheduled read.
            return std::string(gbk::unreachablePrefix) +
                   std::string(connectionFailureWords(*activity.unreachable)) +
                   std::string(gbk::unreachableSinceText) + clockText(activity.unreachableSince) +
                   std::string(gbk::unreachableNextTryText) +
                   clockText(activity.paneRetryAt != 0 ? activity.paneRetryAt
                                                       : activity.nextReadAt);
        case ActivityKind::notLoggedIn:
            return std::string(gbk::logInToStartText);
        case ActivityKind::verificationAsked:
            return std::string(state.accountName.empty() ? gbk::enterVerificationCodeText
                                                         : gbk::verificationStateText);
        case ActivityKind::loginLapsed:
            return std::string(gbk::sessionLapsedStateText);
        case ActivityKind::unreadablePage:
            return unreadableLine(*activity.unreadablePage);
        case ActivityKind::noGoodText: {
            const auto fault = textFaultOf(state, RateKind::good);
            return std::string(gbk::noGoodTextPrefix) +
                   (fault ? fault->file + " " + fault->why : std::string()) +
                   std::string(gbk::noGoodTextSuffix);
        }
        case ActivityKind::readingOrders:
            // Deal-time lookups take precedence over the page: with 3 of 10 read the line ends in
            // 3/10, whatever page is stored.
            if (activity.dealTimesToRead > 0)
                return std::string(gbk::readingDealTimesText) +
                       std::to_string(activity.dealTimesRead) + "/" +
                       std::to_string(activity.dealTimesToRead) +
                       std::string(gbk::closingParenthesis);
            return std::string(gbk::readingSoldOrdersText) +
                   std::to_string(activity.soldOrdersPage) + std::string(gbk::pageSuffix);
        case ActivityKind::firstRead:
            // A first reading that ended early waits for its next try.
            if (!state.recovery.chainRunning && state.recovery.resyncFailures > 0)
                return std::string(gbk::notReadThroughText) + clockText(activity.nextReadAt);
            return std::string(gbk::loggedInText);
        case ActivityKind::running:
        case ActivityKind::paused:
            break;
    }
    const bool paused = activityKind(state) == ActivityKind::paused;
    return std::string(paused ? gbk::pausedLastReadText : gbk::runningLastReadText) +
           clockText(activity.lastReadAt) + std::string(gbk::runningNextReadText) +
           clockText(activity.nextReadAt) + std::string(gbk::runningRatedTodayText) +
           std::to_string(activity.ratedToday) + std::string(gbk::countUnit);
}

std::string shopLabel(const Shop& shop) {
    if (!shop.state.accountName.empty())
        return shop.state.accountName;
    if (!shop.state.awaitedAccount.empty())
        return shop.state.awaitedAccount + std::string(gbk::notLoggedInMark);
    return std::string(gbk::shopWord) + std::to_string(shop.number) +
           std::string(gbk::notLoggedInMark);
}

// A message is stamped with the kind current when first presented and stays until that kind
// changes. For example, a message said while running gives way to the state's line once the shop
// turns paused.
void presentStatus(Shop& shop) {
    Activity& activity = shop.state.activity;
    const ActivityKind kind = activityKind(shop.state);
    std::optional<StatusMessage>& message = activity.message;
    if (message && !message->saidIn)
        message->saidIn = kind;
    if (message &&
        (*message->saidIn != kind || (message->kind == MessageKind::progress && !isWorking(kind))))
        message.reset();
    const std::string statusText = message ? message->text : activityLine(shop.state);
    StatusBar& statusBar = shop.controls.statusBar;
    // Checking the control's own text as well rewrites a bar that other code changed.
    if (statusText != activity.shown.statusText || statusText != statusBar.text(1)) {
        statusBar.setText(1, statusText);
        activity.shown.statusText = statusText;
    }
}

namespace {

// The tray's tip: the state's line of each shop. One shop alone reads as it
// always did, its account above its line.
std::string tipOf(const Program& program) {
    if (program.shops.size() == 1) {
        const SharedState& state = program.shops.front()->state;
        const std::string line = activityLine(state);
        return state.accountName.empty() ? line : state.accountName + "\n" + line;
    }
    std::string tip;
    for (const Shop* shop : program.shops) {
        if (!tip.empty())
            tip += "\n";
        tip += shopLabel(*shop) + std::string(gbk::fullWidthColon) + activityLine(shop->state);
    }
    return tip;
}

// The balloon of a start hidden in the tray: the login it waits for, and the
// shops that waited for one when the program last ran.
std::string loginBalloonOf(const Program& program) {
    // Names only shops without a login that still await an account; with none, the balloon is the
    // bare log-in text.
    std::string text(gbk::logInToStartText);
    std::string awaited;
    for (const Shop* shop : program.shops) {
        if (!shop->state.accountName.empty() || shop->state.awaitedAccount.empty())
            continue;
        if (!awaited.empty())
            awaited += gbk::enumerationComma;
        awaited += shop->state.awaitedAccount;
    }
    return awaited.empty() ? text : text + std::string(gbk::waitingForLoginPrefix) + awaited;
}

}  // namespace

void present(Program& program) {
    TrayIcon& tray = program.trayIcon;
    // True only with shops, then ANDed over them: no shops, or any one shop unable to rate, greys
    // the icon.
    bool working = !program.shops.empty();
    bool waitingForLogin = false;
    for (Shop* shop : program.shops) {
        presentStatus(*shop);
        Activity& activity = shop->state.activity;
        const ActivityKind kind = activityKind(shop->state);
        working = working && activityWorking(shop->state);
        waitingForLogin = waitingForLogin || kind == ActivityKind::notLoggedIn;
        // A balloon on entering a state the seller must act on, naming the shop.
        if (activity.shown.kind && kind != *activity.shown.kind) {
            if (const auto balloon = balloonFor(shop->state, kind))
                tray.showBalloon(shop->state.accountName.empty() ? std::string("Tesmira")
                                                                 : shop->state.accountName,
                                 *balloon, balloonMs);
        }
        activity.shown.kind = kind;
    }
    const std::string tip = tipOf(program);
    if (tip != program.shown.tip) {
        tray.setTip(tip);
        program.shown.tip = tip;
    }
    if (working != program.shown.working || !program.shown.once) {
        tray.setWorking(working);
        program.shown.working = working;
    }
    program.shown.once = true;
    // Appears at most once per run, only for a start hidden in the tray while some shop waits for
    // a login.
    if (program.startedHidden && waitingForLogin && !program.shown.loginBalloon) {
        program.shown.loginBalloon = true;
        tray.showBalloon("Tesmira", loginBalloonOf(program), balloonMs);
    }
}

}  // namespace tesmira
