/*
 * Fixes a window's client size to the wanted outer size minus its current frame. An event filter
 * owned by the window repeats this on each show, move and resize, as the frame appears.
 */
#include "ui/window_size.h"

#include <QEvent>

namespace tesmira::ui {
namespace {

void fixOuterSize(QWidget& window, QSize outer) {
    // Before framing the difference is 0x0. With a 30 px title bar, an outer size of 400x300 gives
    // a client size of 400x270.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    if (window.size() != outer - frame)
        window.setFixedSize(outer - frame);
}

class OuterSizeKeeper final : public QObject {
public:
    OuterSizeKeeper(QWidget& window, QSize outer)
        : QObject(&window), window_(window), outer_(outer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &window_ &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
            fixOuterSize(window_, outer_);
        // Returning false lets the window still handle the event itself.
        return false;
    }

private:
    QWidget& window_;
    QSize outer_;
};

}  // namespace

void keepOuterSize(QWidget& window, QSize outer) {
    fixOuterSize(window, outer);
    window.installEventFilter(new OuterSizeKeeper(window, outer));
}

}  // namespace tesmira::ui
