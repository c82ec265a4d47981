#pragma once
// Runs an exchange's network wait on a worker thread while the UI thread
// goes on handling the window's events (the handlers' among them held back
// by the gate); returns when the wait is over, so the caller still gets its
// answer synchronously. Past a second, the cursor shows that the program is
// busy.

#include <functional>

namespace tesmira::ui {

void waitOffTheUiThread(const std::function<void()>& wait);

}  // namespace tesmira::ui
