#include "session/reachability.h"

#include <algorithm>
#include <array>

#include "session/problem_words.h"
#include "session/read_schedule.h"
#include "session/session_lapse.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

// The program's own requests that may fail in a row before the seller is
// told: one lost answer is no outage.
constexpr int unansweredThatTell = 3;

std::string englishCause(ConnectionFailure failure) {
    switch (failure) {
        case ConnectionFailure::networkDown:
            return "no network";
        case ConnectionFailure::hostNotFound:
            return "host name not resolved";
        case ConnectionFailure::refused:
            return "connection refused";
        case ConnectionFailure::secureConnection:
            return "TLS failed";
        case ConnectionFailure::timedOut:
            return "timed out";
        case ConnectionFailure::connectionLost:
            return "connection lost";
        case ConnectionFailure::other:
            break;
    }
    return "network error";
}

// An address goes into the page as an attribute: nothing in it may end one.
std::string escapedForHtml(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

void becameUnreachable(Shop& shop, ConnectionFailure failure, std::string_view where) {
    Activity& activity = shop.state.activity;
    if (!activity.unreachable) {
        activity.unreachableSince = shop.controls.clock.now().secondsSinceEpoch;
        shop.controls.log.warning("marketplace unreachable (" + englishCause(failure) + ", " +
                                  std::string(where) + ")");
    }
    activity.unreachable = failure;
}

}  // namespace

int paneRetryDelayMs(int failures) {
    static constexpr std::array delays = {10000, 30000, 60000, 120000, 300000};
    return delays[static_cast<std::size_t>(std::clamp(failures, 1, 5) - 1)];
}

std::string unreachablePage(const Activity& activity) {
    const std::string cause(
        connectionFailureWords(activity.unreachable.value_or(ConnectionFailure::other)));
    const std::string retryAt = timeText(LocalTime{activity.paneRetryAt}).substr(11, 8);
    return "<!DOCTYPE html><html><head><meta charset=\"gbk\"><title>" +
           std::string(gbk::unreachableTitle) +
           "</title><style>"
           "body{font:14px sans-serif;color:#333;background:#fff;margin:0}"
           "div{position:absolute;left:300px;top:160px;width:560px}"
           "h2{font-size:18px;color:#c40000}"
           "a{display:inline-block;padding:6px 24px;background:#f40;color:#fff;"
           "text-decoration:none;border-radius:3px}"
           "</style></head><body><div><h2>" +
           std::string(gbk::unreachablePrefix) + cause + "</h2><p>" +
           std::string(gbk::retryAtText) + retryAt + std::string(gbk::retryAtSuffix) +
           "</p><p><a href=\"" + escapedForHtml(activity.failedAddress) + "\">" +
           std::string(gbk::retryButtonText) + "</a></p></div></body></html>";
}

void paneLoadFailed(Shop& shop, std::string address, ConnectionFailure failure) {
    Activity& activity = shop.state.activity;
    Controls& c = shop.controls;
    becameUnreachable(shop, failure, "the pane's page");
    const int delay = paneRetryDelayMs(++activity.paneRetries);
    activity.paneRetryAt = c.clock.now().secondsSinceEpoch + delay / 1000;
    activity.failedAddress = std::move(address);
    c.paneRetryTimer.setInterval(delay);
    // Before login, and while the session waits for the seller, the pane is
    // what the seller looks at; otherwise it stays behind the lists.
    if (shop.state.accountName.empty() || sessionInterrupted(shop))
        c.loginBrowser.showPage(unreachablePage(activity));
    c.log.info("the pane tries again in " + std::to_string(delay / 1000) + " s");
}

void paneRetryTick(Shop& shop) {
    Activity& activity = shop.state.activity;
    activity.paneRetryAt = 0;
    if (activity.failedAddress.empty()) {
        shop.controls.paneRetryTimer.setInterval(0);
        return;
    }
    // The try's load ends in a page, which stops the retries, or in a
    // failure, which sets the next one. A load that ends in neither (the
    // retry page still loading took its place) must not end the retries:
    // the next try is due all the same.
    shop.controls.paneRetryTimer.setInterval(paneRetryDelayMs(activity.paneRetries + 1));
    shop.controls.loginBrowser.navigate(activity.failedAddress);
}

void networkBack(Shop& shop) {
    const Activity& activity = shop.state.activity;
    if (!activity.unreachable)
        return;
    shop.controls.log.info("the system reports the network back");
    if (activity.paneRetryAt != 0)
        paneRetryTick(shop);
    if (!shop.state.accountName.empty())
        resyncSoon(shop);
}

void marketplaceAnswered(Shop& shop) {
    Activity& activity = shop.state.activity;
    activity.unansweredInARow = 0;
    activity.paneRetries = 0;
    if (!activity.unreachable)
        return;
    const std::int64_t minutes =
        (shop.controls.clock.now().secondsSinceEpoch - activity.unreachableSince) / 60;
    shop.controls.log.info("marketplace reachable again after " + std::to_string(minutes) + " min");
    activity.unreachable.reset();
    activity.paneRetryAt = 0;
    activity.failedAddress.clear();
    shop.controls.paneRetryTimer.setInterval(0);
}

void exchangeUnanswered(Shop& shop, ConnectionFailure failure) {
    Activity& activity = shop.state.activity;
    if (++activity.unansweredInARow < unansweredThatTell)
        return;
    becameUnreachable(shop, failure, "the program's own requests");
}

}  // namespace tesmira
