#include "ui/page_release.h"

namespace tesmira::ui {

PageRelease::PageRelease(QWebEnginePage& page, std::function<bool()> wanted)
    : page_(page), wanted_(std::move(wanted)) {
    QObject::connect(&page_, &QWebEnginePage::loadStarted, &page_, [this] { loadBegun(); });
}

void PageRelease::loadHandled(unsigned load) {
    if (load == loadsBegun_)
        handledUpTo_ = load;
    reconsider();
}

void PageRelease::reconsider() {
    // Decided from the event loop, never inside a signal of the page or in
    // the middle of a handler: the window's children are hidden after the
    // window's own hide event, and the engine must be out of its callbacks.
    if (decisionPosted_)
        return;
    decisionPosted_ = true;
    QMetaObject::invokeMethod(
        &page_,
        [this] {
            decisionPosted_ = false;
            decide();
        },
        Qt::QueuedConnection);
}

void PageRelease::bringBack() {
    // Back to active, a discarded page loads its address again.
    if (released())
        page_.setLifecycleState(QWebEnginePage::LifecycleState::Active);
}

bool PageRelease::mayGo() const {
    return !wanted_() && !page_.isVisible() && !page_.isLoading() && handledUpTo_ == loadsBegun_;
}

void PageRelease::decide() {
    if (page_.lifecycleState() == QWebEnginePage::LifecycleState::Active && mayGo())
        page_.setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
}

}  // namespace tesmira::ui
