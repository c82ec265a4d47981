#include "shell/activity_line.h"

#include <array>

#include "text/gbk_texts.h"

namespace tesmira {
namespace {

std::string clockText(std::int64_t secondsSinceEpoch) {
    if (secondsSinceEpoch == 0)
        return std::string(gbk::notYetTime);
    return timeText(LocalTime{secondsSinceEpoch}).substr(11, 5);  // HH:MM
}

// What a design's step wrote while something was read, and which says
// nothing true once the reading is over.
bool isProgressText(std::string_view text) {
    static constexpr std::array texts = {gbk::loggedInText, gbk::readingDeadlinesText,
                                         gbk::dataReadText, gbk::verificationAcceptedText};
    for (const std::string_view progress : texts)
        if (text == progress)
            return true;
    return false;
}

}  // namespace

ActivityKind activityKind(const SharedState& state) {
    const Activity& activity = state.activity;
    if (activity.unreachable)
        return ActivityKind::unreachable;
    if (state.recovery.sessionInterrupted)
        return activity.verificationAsked ? ActivityKind::verificationAsked
                                          : ActivityKind::loginLapsed;
    if (activity.unreadablePage)
        return ActivityKind::unreadablePage;
    if (state.recovery.chainRunning &&
        (activity.soldOrdersPage > 0 || activity.dealTimesToRead > 0))
        return ActivityKind::readingOrders;
    if (state.accountName.empty())
        return ActivityKind::notLoggedIn;
    return state.autoRateEnabled ? ActivityKind::running : ActivityKind::paused;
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
            return std::string(gbk::verificationStateText);
        case ActivityKind::loginLapsed:
            return std::string(gbk::sessionLapsedStateText);
        case ActivityKind::unreadablePage:
            return unreadableLine(*activity.unreadablePage);
        case ActivityKind::readingOrders:
            if (activity.dealTimesToRead > 0)
                return std::string(gbk::readingDealTimesText) +
                       std::to_string(activity.dealTimesRead) + "/" +
                       std::to_string(activity.dealTimesToRead) +
                       std::string(gbk::closingParenthesis);
            return std::string(gbk::readingSoldOrdersText) +
                   std::to_string(activity.soldOrdersPage) + std::string(gbk::pageSuffix);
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

void showActivity(Program& program) {
    Activity& activity = program.state.activity;
    Controls& c = program.controls;
    const ActivityKind kind = activityKind(program.state);
    const std::string line = activityLine(program.state);
    if (line == activity.shownLine && kind == activity.shownKind)
        return;
    const std::string standing = c.statusBar.text(1);
    if (kind != activity.shownKind || (!standing.empty() && standing == activity.shownLine) ||
        isProgressText(standing))
        c.statusBar.setText(1, line);
    const std::string& account = program.state.accountName;
    c.trayIcon.setTip(account.empty() ? line : account + "\n" + line);
    c.trayIcon.setWorking(kind == ActivityKind::running || kind == ActivityKind::readingOrders);
    activity.shownLine = line;
    activity.shownKind = kind;
}

std::string unreadableLine(PageKind page) {
    return std::string(gbk::unreadablePrefix) + std::string(pageName(page)) +
           std::string(gbk::unreadableSuffix);
}

std::string_view connectionFailureWords(ConnectionFailure failure) {
    switch (failure) {
        case ConnectionFailure::networkDown:
            return gbk::networkDownCause;
        case ConnectionFailure::hostNotFound:
            return gbk::hostNotFoundCause;
        case ConnectionFailure::refused:
            return gbk::refusedCause;
        case ConnectionFailure::secureConnection:
            return gbk::secureConnectionCause;
        case ConnectionFailure::timedOut:
            return gbk::timedOutCause;
        case ConnectionFailure::connectionLost:
            return gbk::connectionLostCause;
        case ConnectionFailure::other:
            break;
    }
    return gbk::otherConnectionCause;
}

std::string_view pageName(PageKind page) {
    switch (page) {
        case PageKind::homePage:
            return gbk::homePageName;
        case PageKind::soldOrders:
            return gbk::soldOrdersPageName;
        case PageKind::orderDetail:
            return gbk::orderDetailPageName;
        case PageKind::rateForm:
            return gbk::rateFormPageName;
        case PageKind::rateAnswer:
            break;
    }
    return gbk::rateAnswerPageName;
}

}  // namespace tesmira
