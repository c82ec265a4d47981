// tesmira-demo: the program with the simulated marketplace running inside
// it. The settings go to a directory of the demo's own, never beside the
// program's.
//
//   tesmira-demo [--shops N] [--changed-page KIND]
//
// --shops N runs N shops of the seller (1 to 9), each with a login of its own
// and orders of its own; the login page lists the logins.
// --changed-page serves one kind of page as if the marketplace had changed
// it: profile (the home page's), sold-orders, order-detail, rate-form or
// rate-answer; the program then names the page it cannot read.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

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

    // The demo's own options go before Qt sees the arguments.
    int shops = 1;
    std::vector<marketsim::FaultRule> faults;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shops") == 0) {
            const char* count = i + 1 < argc ? argv[i + 1] : "";
            if (std::strlen(count) != 1 || count[0] < '1' || count[0] > '9') {
                std::fprintf(stderr, "tesmira-demo: --shops takes a number from 1 to 9\n");
                return 2;
            }
            shops = count[0] - '0';
        } else if (std::strcmp(argv[i], "--changed-page") == 0) {
            const auto rule = i + 1 < argc ? changedPage(argv[i + 1]) : std::nullopt;
            if (!rule) {
                std::fprintf(stderr,
                             "tesmira-demo: --changed-page takes profile, sold-orders, "
                             "order-detail, rate-form or rate-answer\n");
                return 2;
            }
            faults.push_back(*rule);
            std::printf("tesmira-demo: the marketplace serves %s changed\n", argv[i + 1]);
        } else {
            continue;
        }
        for (int j = i + 2; j <= argc; ++j)
            argv[j - 2] = argv[j];
        argc -= 2;
        --i;
    }
    marketsim::Scenario scenario = marketsim::demoScenario(36, shops);
    scenario.faults = std::move(faults);
    const std::vector<marketsim::Account> accounts = scenario.accounts();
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
    std::printf("tesmira-demo: simulated marketplace on port %d\n", marketplace.port());
    for (const marketsim::Account& account : accounts)
        std::printf("  log in with    %s / %s\n", account.loginName.c_str(),
                    account.password.c_str());
    std::printf("  settings in    %s (with the journal of ratings)\n", settings.c_str());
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
