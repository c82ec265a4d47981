#pragma once
// The program's logo, drawn in code: a white ring around an orange disc with
// a white tick, the rating given. The window, the tray and the installed
// icons (made from it by the build) all show this one picture.

#include <QImage>

namespace tesmira::ui {

QImage logoImage(int size);

}  // namespace tesmira::ui
