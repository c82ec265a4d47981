#pragma once

#include <QSize>
#include <QWidget>

namespace tesmira::ui {

// Sizes a fixed window so that its outer frame, title bar included, measures
// `outer`, now and again whenever the window system puts a frame around it:
// a window manager does that only after the window shows, and moves the
// window's inside by the frame then.
void keepOuterSize(QWidget& window, QSize outer);

}  // namespace tesmira::ui
