#pragma once
// Plain in-memory controls that behave like the windows' own: a list that
// really inserts, finds, sorts and deletes; timers that fire when the test's
// clock moves on; a pause that runs what falls due meanwhile; a browser pane
// that loads the simulated marketplace's pages and reports them to the
// login watcher as the real pane does.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/shop.h"
#include "net/http_exchange.h"
#include "support/fixed_clock.h"

namespace tesmira::test {

// The test's stand-in for the message loop: a clock, the timers on it, the
// pauses of the handlers under way, and queued events.
class EventLoop final : public Scheduler {
public:
    explicit EventLoop(LocalTime start) : clock(start) {}

    FixedClock clock;

    void post(std::function<void()> event) override { events_.push_back(std::move(event)); }
    // A pause: the clock moves on to its end only when the loop runs out of
    // other work (runEvents) or is moved on past it (advance).
    void callAfter(int milliseconds, std::function<void()> call) override;
    // Runs the queued events, and those they queue, and lets every pause
    // under way run out, the clock moving on to each end and firing the
    // timers that fall due meanwhile, until nothing is left to do.
    void runEvents();
    // Moves the clock on by `milliseconds`, firing each timer and ending each
    // pause when it falls due (in order of time) and running queued events;
    // then lets the pauses still under way run out, as runEvents does.
    void advance(std::int64_t milliseconds);

    std::int64_t nowMs() const { return nowMs_; }
    std::vector<int> pauses;  // every pause asked for, in order

    // Called each time the loop gets its thread back and hands it out again:
    // before and after every event and timer tick it runs.
    std::function<void()> onYield;

private:
    friend class MemoryTimer;
    struct WakeUp {
        std::int64_t dueMs;
        std::function<void()> call;
    };
    void yield() {
        if (onYield)
            onYield();
    }
    void runQueued();
    // Fires the earliest timer or ends the earliest pause due by `limitMs`;
    // false when none is.
    bool stepUntil(std::int64_t limitMs);
    void moveClockTo(std::int64_t ms);
    std::vector<std::function<void()>> events_;
    std::vector<class MemoryTimer*> timers_;
    std::vector<WakeUp> wakeUps_;  // in the order asked; the earliest due goes first
    std::int64_t nowMs_ = 0;       // milliseconds since the loop began, kept beside the clock
};

class MemoryTimer final : public Timer {
public:
    MemoryTimer(EventLoop& loop, std::function<void()> onTick);
    void setInterval(int milliseconds) override;
    int interval() const override { return interval_; }
    std::int64_t dueMs() const { return dueMs_; }
    void fire();
    std::vector<int> intervalsSet;  // every value given, in order

private:
    EventLoop& loop_;
    std::function<void()> onTick_;
    int interval_ = 0;
    std::int64_t dueMs_ = 0;
};

class MemoryOrderList final : public OrderList {
public:
    explicit MemoryOrderList(int columns) : columns_(columns) {}
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    std::string cellText(int row, int column) const override;
    void setCellText(int row, int column, std::string_view text) override;
    void setRowNote(int row, std::string_view note) override;
    int findRow(std::string_view text) const override;
    int insertRow(int index, std::string_view text) override;
    void deleteRow(int row) override;
    int currentRow() const override { return current_; }
    std::string rowNote(int row) const;  // empty for a row not marked
    std::vector<int> selectedRows() const override { return {selected_.begin(), selected_.end()}; }
    void sortRows(int column,
                  const std::function<bool(std::string_view, std::string_view)>& isBefore) override;
    void setVisible(bool visible) override { visible_ = visible; }

    void select(std::vector<int> rows);  // the last one becomes the current row
    bool visible() const { return visible_; }
    std::vector<std::string> column(int column) const;
    int finds = 0;  // how often findRow ran
    // The first-column texts held, so that a search for an absent order (every
    // search of a query that brings new orders) costs no scan, as an indexed
    // list control would.
    std::unordered_multiset<std::string> ids;

private:
    int columns_;
    std::deque<std::vector<std::string>> rows_;  // new rows go in at the top
    std::set<int> selected_;
    int current_ = -1;
    bool visible_ = false;
};

struct MemoryStatusBar final : StatusBar {
    void setText(int part, std::string_view text) override {
        parts[part] = text;
        history.emplace_back(text);
    }
    std::string text(int part) const override {
        const auto found = parts.find(part);
        return found == parts.end() ? std::string() : found->second;
    }
    std::map<int, std::string> parts;
    std::vector<std::string> history;
};

// A browser pane on the shared cookie store. It follows redirects page by
// page, telling the watcher of each navigation before it and of the final
// document after it, as queued events.
class MemoryPane final : public LoginPane {
public:
    MemoryPane(EventLoop& loop, CookieStore& cookies, const HttpRequestOptions& options);
    void attach(Shop& shop) { shop_ = &shop; }

    void navigate(std::string_view address) override;
    void reload() override { navigate(address_); }
    void show() override { visible = true; }
    void hide() override { visible = false; }
    void raise() override { onTop = true; }
    void lower() override { onTop = false; }
    std::string address() const override { return address_; }
    void runScript(std::string_view script) override { scripts.emplace_back(script); }
    void markForeign(std::string_view host) override { foreignHost = host; }
    void showPage(std::string_view page) override {
        shownPage = page;
        address_ = "about:blank";
    }

    // The pane's own requests from now on: their limits, for example.
    void setRequestOptions(const HttpRequestOptions& options);
    // The start address, opened without an about-to-navigate, as the real
    // pane does for its first page.
    void open(std::string_view address);
    // The seller fills and submits a form of the page shown.
    void submitForm(std::string_view address, std::string body);

    bool visible = true;
    bool onTop = false;
    std::vector<std::string> navigations;
    std::vector<std::string> scripts;
    std::string html;
    std::string shownPage;
    std::string foreignHost;  // the host the strip above the pane names  // the program's own page,
                              // shown in place of one that did not load

private:
    EventLoop& loop_;
    Shop* shop_ = nullptr;
    CookieStore& cookies_;
    std::unique_ptr<HttpRequest> request_;
    std::string address_;
    void load(std::string address, std::optional<std::string> body, bool announce);
};

struct MemoryPopup final : PopupOpener {
    std::function<void()> onOpen;  // runs while the window is open, before the seller closes it
    Shop* shop = nullptr;
    std::vector<std::string> shown;
    void openPopupWindow(std::function<void()> closed) override;
};

// The seller's answer to a bad-rating confirmation, given as it opens
// (after `onAsk`), or held back for the test to give with `answer`, to the
// confirmations held back in the order they opened.
struct MemoryConfirmation final : BadRatingConfirmation {
    void ask(const std::vector<BadRatingToConfirm>& ratings,
             std::function<void(bool)> answered) override;
    void answer(bool rate);  // to the first confirmation held back
    enum class Reply { rate, cancel, holdBack };
    Reply reply = Reply::rate;
    std::function<void()> onAsk;
    std::vector<std::vector<BadRatingToConfirm>> asked;
    std::vector<std::function<void(bool)>> pending;
};

struct MemoryClipboard final : Clipboard {
    void setText(std::string_view t) override { text = t; }
    std::string text;
};

struct MemoryTray final : TrayIcon {
    void showBalloon(std::string_view t, std::string_view x, int ms) override {
        balloons.push_back({std::string(t), std::string(x), ms});
    }
    void setTip(std::string_view t) override { tip = t; }
    void setIcon(std::string_view bytes) override { icon = bytes; }
    void setWorking(bool w) override { working = w; }
    bool available() const override { return present; }
    bool present = true;  // a desktop with a notification area
    bool working = false;
    struct Balloon {
        std::string title, text;
        int milliseconds;
    };
    std::vector<Balloon> balloons;
    std::string tip, icon;
};

struct MemoryWindow final : MainWindowView {
    void setWindowVisible(bool v) override {
        visible = v;
        minimized = minimized && !v;
    }
    void minimizeWindow() override { minimized = true; }
    void setTitle(std::string_view t) override { title = t; }
    void setIcon(std::string_view b) override { icon = b; }
    void setTitleLabel(std::string_view t) override { titleLabel = t; }
    void setLogoPicture(std::string_view b) override { logo = b; }
    void setSettingsEnabled(bool e) override { settingsEnabled = e; }
    void setCaptionsVisible(bool v) override { captionsVisible = v; }
    void endProgram() override { ended = true; }
    bool visible = true, minimized = false, settingsEnabled = false, captionsVisible = false,
         ended = false;
    std::string title, icon, titleLabel, logo;
};

// The log in memory: the last lines written, each with its level first.
struct MemoryLog final : EventLog {
    void info(std::string_view line) override { keep("info " + std::string(line)); }
    void warning(std::string_view line) override { keep("warning " + std::string(line)); }
    void keepPage(std::string_view kind, std::string_view page) override {
        pages.emplace_back(kind, page);
    }
    std::deque<std::string> lines;
    std::vector<std::pair<std::string, std::string>> pages;  // kind, masked copy

private:
    void keep(std::string line) {
        lines.push_back(std::move(line));
        if (lines.size() > 2000)
            lines.pop_front();  // a month's soak writes far more
    }
};

// Stands for the picture decoder: any PNG becomes a 32 x 32 orange canvas,
// anything else the blank one.
struct FixedPictures final : PictureScaler {
    std::string iconPixels(std::string_view imageBytes) const override;
};

}  // namespace tesmira::test
