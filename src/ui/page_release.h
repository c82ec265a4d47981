#pragma once
// Gives the login pane's page back to the browser engine while nobody looks
// at it and the program needs nothing of it: hidden in the tray after login,
// its renderer process held some 60 MB for a page that the refresh reloads
// anyway. A page given back (discarded) keeps its address and its history,
// and the login lives in the profile's cookies: any load brings it back as
// it was, logged in. So the refresh timer's reload brings it back, the
// watcher reads it, and once the handler of that load has ended it goes
// again.

#include <QWebEnginePage>
#include <functional>

namespace tesmira::ui {

class PageRelease {
public:
    // `wanted`: whether anything needs the page live now, whatever its
    // loads: the window is shown, the seller logs in or types a code there.
    PageRelease(QWebEnginePage& page, std::function<bool()> wanted);

    // A load has begun, or the program has asked for one that Chromium has
    // not begun yet: until it is handled the page stays.
    void loadBegun() { ++loadsBegun_; }
    // The latest load begun, taken when a load has finished.
    unsigned latestLoad() const { return loadsBegun_; }
    // The handler of the load finished while `latestLoad` was `load` has
    // ended. A load begun since then keeps the page.
    void loadHandled(unsigned load);
    // What `wanted` reads may have changed (the window was hidden).
    void reconsider();
    // The page is needed at once (the window was shown): one given back
    // loads again.
    void bringBack();

    // A decision waits for the event loop.
    bool decisionPending() const { return decisionPosted_; }
    bool released() const {
        return page_.lifecycleState() == QWebEnginePage::LifecycleState::Discarded;
    }

private:
    QWebEnginePage& page_;
    std::function<bool()> wanted_;
    unsigned loadsBegun_ = 1;  // the start address's, asked for before any signal
    unsigned handledUpTo_ = 0;
    bool decisionPosted_ = false;

    // Whether the page may go now: not wanted, not shown, no load under way
    // or waiting for its handler.
    bool mayGo() const;
    void decide();
};

}  // namespace tesmira::ui
