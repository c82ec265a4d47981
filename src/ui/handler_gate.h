#pragma once
// Keeps the program's handlers out of the middle of a marketplace exchange.
// An exchange runs off the UI thread while the window goes on painting,
// moving and coming back from the tray; a timer tick, a click on a list, a
// menu command, a settings button or a pane's notification that arrives
// meanwhile waits, and runs, in the order it came, once the exchange has
// ended and the handler that made it has handed the thread back. So no
// handler runs inside another's exchange, as when the exchange held the
// thread itself.

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

namespace tesmira::ui {

class HandlerGate {
public:
    // Runs the handler now, or after the exchange under way and the handlers
    // that came before it; true when it ran now. A waiting handler whose
    // `context` is gone by its turn (a window closed meanwhile) is dropped
    // with it.
    bool run(QObject* context, std::function<void()> handler);
    // Holds the handlers back while `wait` runs.
    void closeWhile(const std::function<void()>& wait);
    bool closed() const { return closed_ > 0; }
    // Whether a handler given now would run at once.
    bool runsAtOnce() const { return closed_ == 0 && waiting_.empty(); }

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> handler;
    };
    int closed_ = 0;
    std::deque<Waiting> waiting_;
    bool drainPosted_ = false;

    void postDrain();
    void drain();
};

// The one gate of the UI thread.
HandlerGate& handlerGate();

}  // namespace tesmira::ui
