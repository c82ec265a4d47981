#pragma once
// The program's command line, as Linux programs have one: --help, --version,
// --background (start hidden in the tray, for the session's autostart), and
// "--export-history FILE [--since YYYY-MM-DD]", which writes the journal of
// ratings (an Excel workbook for a FILE ending in .xlsx, else CSV) and ends
// with no window and no display, and
// "--diagnostics FILE", which writes the log and the versions into an archive
// for whoever looks after the program. Everything after
// "--webEngineArgs" belongs to the browser engine.

#include <filesystem>
#include <optional>
#include <string>

#include "log/diagnostics_archive.h"
#include "text/local_time.h"

namespace tesmira {

struct CommandLine {
    enum class Action { openWindow, exportHistory, diagnostics, showHelp, showVersion, mistaken };
    Action action = Action::openWindow;
    bool background = false;
    std::filesystem::path exportFile;  // the history's file, or the diagnostics archive
    std::optional<LocalTime> since;    // the first day exported; all when none
    std::string mistake;               // what was wrong, for a mistaken line
};

// The arguments after the program's name.
CommandLine readCommandLine(int argc, const char* const* argv);

// What --help prints.
std::string usageText();
// What --version prints.
std::string versionText();

// Writes the journal in `journalFile` as the command line asked: a workbook
// when the file's name ends in ".xlsx" (in any case), else CSV; says what it
// did on stdout, what failed on stderr. The process's exit code.
int exportHistoryCommand(const CommandLine& line, const std::filesystem::path& journalFile);

// The versions the diagnostics carry: the program's, and those of the
// libraries it runs on; `qtVersion` from the windows' side.
std::string versionsText(const std::string& qtVersion);

// Writes the diagnostics archive the command line asked for: the log files
// in `logDirectory` and the versions, never in the place of the program's
// own files; says when no log was found. The process's exit code.
int diagnosticsCommand(const CommandLine& line, const std::filesystem::path& logDirectory,
                       const std::string& versions, const ProgramFiles& own);

}  // namespace tesmira
