#pragma once
// What the desktop benchmarks' measured processes share: the program's
// configuration against the driver's simulated marketplace, and the seller's
// login through the pane.

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <filesystem>
#include <functional>
#include <string>

#include "text/local_time.h"
#include "ui/desktop_config.h"

namespace tesmira::ui {
class DesktopProgram;
}

namespace tesmira::bench {

bool isLoginPage(const QUrl& url);

ui::DesktopConfig configFor(int port, int httpPort, const std::string& caFile,
                            const std::filesystem::path& settings, const Clock& clock);

// A bare page accepts the simulated marketplace's certificates with the same
// check the program makes, so that both pay for it.
void acceptTheMarketplacesCertificates(QWebEnginePage& page, const std::string& caFile);

// Fills and submits the login form the first time the pane shows it, as the
// seller does, with the simulated marketplace's first shop (or shop number
// `shop` beside it), and then calls `submitted`.
void logInOnceTheFormShows(QWebEngineView& pane, std::function<void()> submitted, int shop = 0);

// The session has started and its orders' deadlines are read: the lookup
// ends by starting the automatic rating's timer. (The status bar's text of
// that moment gives way to the state line at once.)
bool ordersListed(ui::DesktopProgram& program);

}  // namespace tesmira::bench
