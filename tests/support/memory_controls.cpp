/*
 * In-memory versions of the loop, timers, order lists, browsing pane, popup, confirmation and
 * picture decoding. The loop keeps its own millisecond clock, posted events, wake-ups from
 * callAfter and registered timers; advance and runEvents jump the clock from one due item to the
 * next, and each call sits between two yields, which HoldMeter uses to measure holds. The pane
 * posts its loads to the loop and reports through the shop's handlers, so nothing loads until the
 * loop runs.
 */
#include "support/memory_controls.h"

#include <algorithm>

#include "session/reachability.h"
#include "shell/lifecycle.h"
#include "shell/login_watcher.h"

namespace tesmira::test {

// Records the pause and schedules call at loop time plus milliseconds; it runs only when a step
// reaches it.
void EventLoop::callAfter(int milliseconds, std::function<void()> call) {
    pauses.push_back(milliseconds);
    wakeUps_.push_back({nowMs_ + milliseconds, std::move(call)});
}

void EventLoop::runQueued() {
    // Takes events from the front one by one, so events posted while one runs also run here, after
    // the earlier ones.
    while (!events_.empty()) {
        auto event = std::move(events_.front());
        events_.erase(events_.begin());
        yield();
        event();
        yield();
    }
}

void EventLoop::moveClockTo(std::int64_t ms) {
    if (ms > nowMs_) {
        // The clock moves by whole seconds crossed, not by time elapsed: from 1900 ms to 2100 ms
        // it gains one second, from 2100 to 2900 none. Moving back is ignored.
        clock.advanceSeconds((ms / 1000) - (nowMs_ / 1000));
        nowMs_ = ms;
    }
}

bool EventLoop::stepUntil(std::int64_t limitMs) {
    // Picks the earliest timer with a positive interval and the earliest wake-up, both due by
    // limitMs; among equals the first found wins.
    MemoryTimer* timer = nullptr;
    for (MemoryTimer* candidate : timers_) {
        if (candidate->interval() > 0 && candidate->dueMs() <= limitMs &&
            (timer == nullptr || candidate->dueMs() < timer->dueMs())) {
            timer = candidate;
        }
    }
    auto wakeUp = wakeUps_.end();
    for (auto candidate = wakeUps_.begin(); candidate != wakeUps_.end(); ++candidate) {
        if (candidate->dueMs <= limitMs &&
            (wakeUp == wakeUps_.end() || candidate->dueMs < wakeUp->dueMs))
            wakeUp = candidate;
    }
    // A timer falling due with a pause's end goes first, as it did when the
    // pause ran the timers itself.
    if (timer != nullptr && (wakeUp == wakeUps_.end() || timer->dueMs() <= wakeUp->dueMs)) {
        moveClockTo(timer->dueMs());
        yield();
        timer->fire();
        yield();
    } else if (wakeUp != wakeUps_.end()) {
        moveClockTo(wakeUp->dueMs);
        // The call is moved out and its entry erased before it runs, so wake-ups it schedules
        // leave no stale entry behind.
        auto call = std::move(wakeUp->call);
        wakeUps_.erase(wakeUp);
        yield();
        call();
        yield();
    } else {
        return false;
    }
    runQueued();
    return true;
}

void EventLoop::runEvents() {
    runQueued();
    // Steps to the earliest wake-up until none remain; timers due before it fire on the way, but
    // timers alone never keep this going.
    while (!wakeUps_.empty()) {
        std::int64_t next = wakeUps_.front().dueMs;
        for (const WakeUp& wakeUp : wakeUps_)
            next = std::min(next, wakeUp.dueMs);
        stepUntil(next);
    }
}

void EventLoop::advance(std::int64_t milliseconds) {
    // Fires everything due up to the target, sets the clock there even if nothing fell due, then
    // runs the remaining wake-ups however far beyond it they lie.
    const std::int64_t target = nowMs_ + milliseconds;
    runQueued();
    while (stepUntil(target)) {
    }
    moveClockTo(target);
    runEvents();
}

MemoryTimer::MemoryTimer(EventLoop& loop, std::function<void()> onTick)
    : loop_(loop), onTick_(std::move(onTick)) {
    loop_.timers_.push_back(this);
}

void MemoryTimer::setInterval(int milliseconds) {
    // Every call is logged, repeats included; only a change restarts the period from now, so
    // setting the same interval keeps the timer's phase.
    intervalsSet.push_back(milliseconds);
    if (milliseconds == interval_)
        return;  // the interval it has changes nothing
    interval_ = milliseconds;
    dueMs_ = loop_.nowMs_ + milliseconds;
}

void MemoryTimer::fire() {
    dueMs_ += interval_;  // the next period, unless the tick sets another interval
    onTick_();
}

std::string MemoryOrderList::cellText(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_)
        return {};
    return rows_[row][column];
}

void MemoryOrderList::setCellText(int row, int column, std::string_view text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_)
        return;
    if (column == 0) {
        // Column 0 is mirrored in ids, which findRow checks first, so the old text leaves ids
        // before the new text goes in.
        ids.erase(ids.find(rows_[row][0]));
        ids.insert(std::string(text));
    }
    rows_[row][column] = text;
}

void MemoryOrderList::setRowNote(int row, std::string_view note) {
    if (row >= 0 && row < rowCount())
        rows_[row][columns_] = note;
}

std::string MemoryOrderList::rowNote(int row) const {
    return row >= 0 && row < rowCount() ? rows_[row][columns_] : std::string();
}

int MemoryOrderList::findRow(std::string_view text) const {
    ++const_cast<MemoryOrderList*>(this)->finds;
    // A miss in ids answers -1 without scanning; a hit scans for the first row whose first cell
    // matches, so duplicates give the lowest row.
    if (ids.find(std::string(text)) == ids.end())
        return -1;
    for (int i = 0; i < rowCount(); ++i) {
        if (rows_[i][0] == text)
            return i;
    }
    return -1;
}

int MemoryOrderList::insertRow(int index, std::string_view text) {
    // Out-of-range indexes clamp: -5 inserts at the top, and 99 in a three-row list appends at 3,
    // which is returned.
    index = std::clamp(index, 0, rowCount());
    // One cell more than the columns: the row's note.
    rows_.insert(rows_.begin() + index, std::vector<std::string>(columns_ + 1));
    rows_[index][0] = text;
    ids.insert(std::string(text));
    std::set<int> moved;
    // Selected and current rows at or after the insertion point shift down by one, so the same
    // orders stay selected.
    for (int row : selected_)
        moved.insert(row >= index ? row + 1 : row);
    selected_ = moved;
    if (current_ >= index)
        ++current_;
    return index;
}

void MemoryOrderList::deleteRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    ids.erase(ids.find(rows_[row][0]));
    rows_.erase(rows_.begin() + row);
    std::set<int> moved;
    for (int selected : selected_) {
        if (selected != row)
            moved.insert(selected > row ? selected - 1 : selected);
    }
    selected_ = moved;
    // The deleted row leaves the selection and rows below it shift up; the current row becomes -1
    // if it was the deleted one.
    current_ = current_ == row ? -1 : current_ > row ? current_ - 1 : current_;
}

void MemoryOrderList::sortRows(
    int column, const std::function<bool(std::string_view, std::string_view)>& isBefore) {
    // Stable, so equal rows keep their order; selection and current row are cleared because their
    // indexes no longer name the same orders.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [&](const auto& a, const auto& b) { return isBefore(a[column], b[column]); });
    selected_.clear();
    current_ = -1;
}

void MemoryOrderList::select(std::vector<int> rows) {
    selected_ = {rows.begin(), rows.end()};
    // The current row is the last index given, not the highest: select({2, 0}) makes row 0
    // current, and an empty list leaves none.
    current_ = rows.empty() ? -1 : rows.back();
}

std::vector<std::string> MemoryOrderList::column(int column) const {
    std::vector<std::string> texts;
    for (const auto& row : rows_)
        texts.push_back(row[column]);
    return texts;
}

MemoryPane::MemoryPane(EventLoop& loop, CookieStore& cookies, const HttpRequestOptions& options)
    : loop_(loop), cookies_(cookies) {
    setRequestOptions(options);
}

void MemoryPane::setRequestOptions(const HttpRequestOptions& options) {
    HttpRequestOptions paneOptions = options;
    paneOptions.followRedirects = false;  // a pane follows them page by page
    request_ = std::make_unique<HttpRequest>(cookies_, paneOptions);
}

void MemoryPane::navigate(std::string_view address) {
    navigations.emplace_back(address);
    std::string target(address);
    // The load is posted, so navigate returns at once and the page arrives only when the loop
    // runs; only navigate records the address.
    loop_.post([this, target] { load(target, std::nullopt, true); });
}

void MemoryPane::open(std::string_view address) {
    std::string target(address);
    loop_.post([this, target] { load(target, std::nullopt, false); });
}

void MemoryPane::submitForm(std::string_view address, std::string body) {
    std::string target(address);
    loop_.post([this, target, body] { load(target, body, true); });
}

void MemoryPane::load(std::string address, std::optional<std::string> body, bool announce) {
    // At most 20 hops, one exchange each; every hop after the first is announced even for open,
    // and a redirect drops the body so the next hop carries none.
    for (int hop = 0; hop < 20; ++hop) {
        if (announce && shop_ != nullptr) {
            shop_->controls.handlers.run(
                handlerOf([shop = shop_, address] { aboutToNavigate(*shop, address); }));
        }
        announce = true;
        const std::vector<HttpHeader> headers =
            body ? std::vector<HttpHeader>{{"Content-Type", "application/x-www-form-urlencoded"}}
                 : std::vector<HttpHeader>{};
        const std::string page =
            request_->exchangeNow(body ? "POST" : "get", address, headers, body);
        const ExchangeOutcome outcome = lastExchangeOutcome(request_.get());
        if (outcome.end == ExchangeEnd::noAnswer) {
            // As a browser: the address stays where it was, the watcher hears why.
            if (shop_ != nullptr) {
                shop_->controls.handlers.run(
                    handlerOf([shop = shop_, address, failure = outcome.failure] {
                        paneLoadFailed(*shop, address, failure);
                    }));
            }
            return;
        }
        if (request_->redirectAddress().empty()) {
            address_ = address;
            html = page;
            if (shop_ != nullptr) {
                shop_->controls.handlers.run(
                    [shop = shop_, address, page] { return documentLoaded(*shop, address, page); });
            }
            return;
        }
        address = request_->redirectAddress();
        body.reset();
    }
}

void MemoryPopup::openPopupWindow(std::function<void()> closed) {
    // Records the popup's address, runs onOpen, then closes at once, the destroy handler running
    // before the closed callback.
    shown.push_back(shop->state.popupAddress);
    if (onOpen)
        onOpen();
    onPopupWindowDestroyed(*shop);
    closed();
}

void MemoryConfirmation::ask(const std::vector<BadRatingToConfirm>& ratings,
                             std::function<void(bool)> answered) {
    asked.push_back(ratings);
    if (onAsk)
        onAsk();
    // holdBack queues the callback for answer, oldest first; otherwise it answers at once, true
    // only for Reply::rate.
    if (reply == Reply::holdBack)
        pending.push_back(std::move(answered));
    else
        answered(reply == Reply::rate);
}

void MemoryConfirmation::answer(bool rate) {
    if (pending.empty())
        return;
    auto answered = std::move(pending.front());
    pending.erase(pending.begin());
    answered(rate);
}

std::string FixedPictures::iconPixels(std::string_view imageBytes) const {
    // Only bytes starting with the PNG signature decode, and they always give the same 32 by 32
    // pixels of three bytes each.
    if (!imageBytes.starts_with("\x89PNG"))
        return {};
    std::string pixels;
    for (int i = 0; i < 32 * 32; ++i)
        pixels += "\x20\x80\xF0";
    return pixels;
}

}  // namespace tesmira::test
