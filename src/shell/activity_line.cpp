#include "shell/activity_line.h"

#include "session/problem_words.h"
#include "settings/settings_store.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

std::string clockText(std::int64_t secondsSinceEpoch) {
    if (secondsSinceEpoch == 0)
        return std::string(gbk::notYetTime);
    return timeText(LocalTime{secondsSinceEpoch}).substr(11, 5);  // HH:MM
}

// The states in which the program works as it should: a word on the work may
// stand in the status bar, and says nothing the state denies.
bool isWorking(ActivityKind kind) {
    return kind == ActivityKind::running || kind == ActivityKind::paused ||
           kind == ActivityKind::readingOrders || kind == ActivityKind::firstRead;
}

constexpr int balloonMs = 10000;

// The balloon for a state the seller must act on, none for the others.
std::optional<std::string> balloonFor(const SharedState& state, ActivityKind kind) {
    switch (kind) {
        case ActivityKind::loginLapsed:
            return std::string(gbk::sessionLapsedBalloonText);
        case ActivityKind::verificationAsked:
            // Before a login the seller is at the pane already.
            if (state.accountName.empty())
                return std::nullopt;
            return std::string(gbk::enterVerificationCodeText);
        case ActivityKind::unreadablePage:
            return unreadableLine(*state.activity.unreadablePage);
        case ActivityKind::noGoodText:
            return activityLine(state);
        default:
            return std::nullopt;
    }
}

}  // namespace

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
    if (state.recovery.chainRunning &&
        (activity.soldOrdersPage > 0 || activity.dealTimesToRead > 0))
        return ActivityKind::readingOrders;
    // Running only once the orders were read through: before that there is
    // nothing the program could rate.
    if (activity.lastReadAt == 0)
        return ActivityKind::firstRead;
    return state.autoRateEnabled ? ActivityKind::running : ActivityKind::paused;
}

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

std::string activityLine(const SharedState& state) {
    const Activity& activity = state.activity;
    switch (activityKind(state)) {
        case ActivityKind::unreachable:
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

void present(Shop& shop) {
    SharedState& state = shop.state;
    Activity& activity = state.activity;
    Controls& c = shop.controls;
    const ActivityKind kind = activityKind(state);
    const std::string line = activityLine(state);

    std::optional<StatusMessage>& message = activity.message;
    if (message && !message->saidIn)
        message->saidIn = kind;
    if (message &&
        (*message->saidIn != kind || (message->kind == MessageKind::progress && !isWorking(kind))))
        message.reset();
    const std::string statusText = message ? message->text : line;
    if (statusText != activity.shown.statusText || statusText != c.statusBar.text(1)) {
        c.statusBar.setText(1, statusText);
        activity.shown.statusText = statusText;
    }

    const std::string tip = state.accountName.empty() ? line : state.accountName + "\n" + line;
    if (tip != activity.shown.tip) {
        c.trayIcon.setTip(tip);
        activity.shown.tip = tip;
    }
    const bool working = activityWorking(state);
    if (working != activity.shown.working || !activity.shown.kind) {
        c.trayIcon.setWorking(working);
        activity.shown.working = working;
    }

    const std::string_view title =
        state.accountName.empty() ? std::string_view("Tesmira") : state.accountName;
    if (activity.shown.kind && kind != *activity.shown.kind) {
        if (const auto balloon = balloonFor(state, kind))
            c.trayIcon.showBalloon(title, *balloon, balloonMs);
    }
    if (kind == ActivityKind::notLoggedIn && activity.startedHidden &&
        !activity.shown.loginBalloon) {
        activity.shown.loginBalloon = true;
        c.trayIcon.showBalloon(title, gbk::logInToStartText, balloonMs);
    }
    activity.shown.kind = kind;
}

}  // namespace tesmira
