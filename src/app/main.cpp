// Tesmira: the seller's program, on the marketplace's own hosts.

#include <cstdio>

#include "app/command_line.h"
#include "app/private_process.h"
#include "core/marketplace_hosts.h"
#include "journal/sqlite_journal.h"
#include "settings/settings_paths.h"
#include "ui/desktop_config.h"

// Starts the seller's program. It reads the command line and answers help, version and mistakes
// before anything else is done. It then finds the per-user data directory, which every remaining
// action needs. Export and diagnostics end the process from here; otherwise runDesktop opens the
// window on the production hosts, with a configuration built in the lambda.
int main(int argc, char** argv) {
    // This runs first, so it already holds while the arguments are read and any file is written.
    tesmira::keepTheProcessPrivate();
    const tesmira::CommandLine line = tesmira::readCommandLine(argc, argv);
    switch (line.action) {
        case tesmira::CommandLine::Action::mistaken:
            std::fprintf(stderr, "tesmira: %s\n%s", line.mistake.c_str(),
                         tesmira::usageText().c_str());
            return 2;
        case tesmira::CommandLine::Action::showHelp:
            std::fputs(tesmira::usageText().c_str(), stdout);
            return 0;
        case tesmira::CommandLine::Action::showVersion:
            std::fputs(tesmira::versionText().c_str(), stdout);
            return 0;
        default:
            break;
    }
    const std::filesystem::path dataDirectory = tesmira::userDataDirectory("Tesmira");
    if (dataDirectory.empty()) {
        std::fputs(
            "tesmira: no home folder (neither HOME nor XDG_DATA_HOME is set): the settings and "
            "the journal of ratings have nowhere to go\n",
            stderr);
        return 1;
    }
    // The directory is made private before the journal is read for export, the first use of the
    // directory.
    tesmira::makeFolderPrivate(dataDirectory);
    if (line.action == tesmira::CommandLine::Action::exportHistory)
        return tesmira::exportHistoryCommand(line, tesmira::journalFileIn(dataDirectory));
    // The export has already returned without these. It needs only the journal, which both paths
    // take from the data directory, while the settings and log may sit beside the program.
    const std::filesystem::path settingsDirectory =
        tesmira::chooseSettingsDirectory(tesmira::programDirectory(), dataDirectory);
    const std::filesystem::path logDirectory =
        tesmira::logDirectoryFor(settingsDirectory, tesmira::programDirectory(), "tesmira");
    if (line.action == tesmira::CommandLine::Action::diagnostics)
        return tesmira::diagnosticsCommand(
            line, logDirectory, tesmira::versionsText(tesmira::ui::qtVersionText()),
            {tesmira::journalFileIn(dataDirectory), settingsDirectory});

    return tesmira::ui::runDesktop(argc, argv, [&] {
        tesmira::ui::DesktopConfig config;
        config.hosts = tesmira::productionHosts();
        // Beside the program where it may write there, as sellers expect.
        config.settingsDirectory = settingsDirectory;
        config.journalFile = tesmira::journalFileIn(dataDirectory);
        config.logDirectory = logDirectory;
        config.versions = tesmira::versionsText(tesmira::ui::qtVersionText());
        config.singleInstanceName = "tesmira";
        // --background hides the window from the start.
        config.startHidden = line.background;
        return config;
    });
}
