// tesmira-demo: the program with the simulated marketplace running inside
// it. The settings go to a directory of the demo's own, never beside the
// program's.
//
//   tesmira-demo [--changed-page KIND]
//
// --changed-page serves one kind of page as if the marketplace had changed
// it: profile (the home page's), sold-orders, order-detail, rate-form or
// rate-answer; the program then names the page it cannot read.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "demo_scenario.h"
#include "journal/sqlite_journal.h"
#include "marketplace.h"
#include "settings/settings_paths.h"
#include "ui/desktop_config.h"

namespace {

std::optional<marketsim::FaultRule> changedPage(const char* kind) {
    using marketsim::Endpoint;
    using marketsim::FaultKind;
    const std::pair<const char*, marketsim::FaultRule> kinds[] = {
        {"profile", {Endpoint::homePage, FaultKind::changedProfile}},
        {"sold-orders", {Endpoint::soldOrdersQuery, FaultKind::withoutFragment}},
        {"order-detail", {Endpoint::orderDetail, FaultKind::withoutFragment}},
        {"rate-form", {Endpoint::rateForm, FaultKind::withoutFragment}},
        {"rate-answer", {Endpoint::ratePost, FaultKind::withoutFragment}},
    };
    for (const auto& [name, rule] : kinds)
        if (std::strcmp(kind, name) == 0)
            return rule;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // The browser engine refuses to run as root with its sandbox on; the demo
    // is often tried in a container as root.
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);

    marketsim::Scenario scenario = marketsim::demoScenario();
    // The demo's own option goes before Qt sees the arguments.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--changed-page") != 0)
            continue;
        const auto rule = i + 1 < argc ? changedPage(argv[i + 1]) : std::nullopt;
        if (!rule) {
            std::fprintf(stderr,
                         "tesmira-demo: --changed-page takes profile, sold-orders, "
                         "order-detail, rate-form or rate-answer\n");
            return 2;
        }
        scenario.faults.push_back(*rule);
        std::printf("tesmira-demo: the marketplace serves %s changed\n", argv[i + 1]);
        for (int j = i + 2; j <= argc; ++j)
            argv[j - 2] = argv[j];
        argc -= 2;
        --i;
    }
    marketsim::Marketplace marketplace(std::move(scenario));
    if (!marketplace.start()) {
        std::fprintf(stderr,
                     "tesmira-demo: the simulated marketplace cannot start (no "
                     "certificates in %s?)\n",
                     marketsim::defaultCertificateDirectory().c_str());
        return 1;
    }
    const std::filesystem::path settings = tesmira::userDataDirectory("Tesmira demo");
    if (settings.empty()) {
        std::fputs("tesmira-demo: no home folder (neither HOME nor XDG_DATA_HOME is set)\n",
                   stderr);
        return 1;
    }
    std::filesystem::create_directories(settings);
    const marketsim::Account account;
    std::printf(
        "tesmira-demo: simulated marketplace on port %d\n"
        "  log in with    %s / %s\n"
        "  settings in    %s (with the journal of ratings)\n",
        marketplace.port(), account.loginName.c_str(), account.password.c_str(), settings.c_str());
    std::fflush(stdout);

    return tesmira::ui::runDesktop(argc, argv, [&] {
        tesmira::ui::DesktopConfig config;
        config.hosts = marketplace.hosts();
        config.settingsDirectory = settings;
        config.journalFile = tesmira::journalFileIn(settings);
        config.logDirectory = settings / "log";
        config.requestOptions.extraCaFile = marketplace.caFile();
        config.trustedAuthorityFile = marketplace.caFile();
        // One demo at a time, as one program; and no autostart entry, which
        // would start the installed program, not the demo.
        config.singleInstanceName = "tesmira-demo";
        config.offerAutostart = false;
        return config;
    });
}
