#pragma once
// What the program is asked to do from its command line, besides opening its
// window: "--export-history FILE.csv [--since YYYY-MM-DD]" writes the journal
// of ratings as CSV and ends, with no window and no display.

#include <filesystem>
#include <optional>
#include <string>

#include "text/local_time.h"

namespace tesmira {

struct CommandLine {
    enum class Action { openWindow, exportHistory, mistaken };
    Action action = Action::openWindow;
    std::filesystem::path exportFile;
    std::optional<LocalTime> since;  // the first day exported; all when none
    std::string mistake;             // what was wrong, for a mistaken line
};

// The arguments after the program's name. Arguments it does not know are left
// to the window system's toolkit, which takes options of its own.
CommandLine readCommandLine(int argc, const char* const* argv);

// Writes the journal in `journalFile` as CSV, as the command line asked;
// says what it did on stdout, what failed on stderr. The process's exit code.
int exportHistoryCommand(const CommandLine& line, const std::filesystem::path& journalFile);

}  // namespace tesmira
