/*
 * Reads the arguments into a CommandLine and carries out the two actions that end without a
 * window: writing the journal of ratings as a workbook or CSV, and writing a diagnostics archive.
 * readCommandLine settles the action first. main then prints usageText or versionText, or calls
 * exportHistoryCommand or diagnosticsCommand, each of which reports on stdout or stderr and
 * returns the process's exit code.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "journal/history_csv.h"
#include "journal/history_xlsx.h"
#include "journal/sqlite_journal.h"
#include "log/diagnostics_archive.h"
#include "net/http_exchange.h"

namespace tesmira {

CommandLine readCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool help = false, version = false;
    // The loop ends at the first mistake, so later arguments are not read. An option's value is
    // taken from the next argument, whatever that argument is.
    for (int i = 1; i < argc && line.mistake.empty(); ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--webEngineArgs") {
            break;  // the rest is the browser engine's
        } else if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--background") {
            line.background = true;
        } else if (argument == "--export-history" || argument == "--diagnostics") {
            // Both write one file, named next.
            const bool history = argument == "--export-history";
            // The two options share exportFile, so when both are given, the later one sets both
            // the action and the file.
            line.action =
                history ? CommandLine::Action::exportHistory : CommandLine::Action::diagnostics;
            if (hasValue)
                line.exportFile = argv[++i];
            else
                line.mistake = history ? "--export-history needs the file to write"
                                       : "--diagnostics needs the archive file to write";
        } else if (argument == "--since") {
            // A bare day is parsed as that day at midnight by appending the time. The value is
            // consumed only when it parses; a bad one leaves the mistake, which ends the loop.
            const auto day =
                hasValue ? parseTimeText(std::string(argv[i + 1]) + " 00:00:00") : std::nullopt;
            if (day) {
                line.since = day;
                ++i;
            } else {
                line.mistake = "--since needs a day written YYYY-MM-DD";
            }
        } else {
            // Any other argument, including one with no leading dash, is a mistake.
            line.mistake = "unknown option " + std::string(argument);
        }
    }
    // This is checked after the loop because --since and --export-history may come in either
    // order.
    if (line.mistake.empty() && line.since && line.action != CommandLine::Action::exportHistory)
        line.mistake = "--since goes with --export-history";
    // A mistake outranks --help, and --help outranks --version, whatever their order. With none of
    // these, the action stays as the loop set it, openWindow when no action option was given. So
    // "--version --help" shows the help, as does "--help --export-history x".
    if (!line.mistake.empty())
        line.action = CommandLine::Action::mistaken;
    else if (help)
        line.action = CommandLine::Action::showHelp;
    else if (version)
        line.action = CommandLine::Action::showVersion;
    return line;
}

std::string usageText() {
    return "Usage: tesmira [--background]\n"
           "       tesmira --export-history FILE.xlsx|FILE.csv [--since YYYY-MM-DD]\n"
           "       tesmira --diagnostics FILE.tar.gz\n"
           "\n"
           "Keeps a Taobao seller's buyer ratings up to date: lists the sold orders not\n"
           "rated yet and rates them, by hand or on their deadline.\n"
           "\n"
           "  --background           start hidden in the tray (as the session's autostart does)\n"
           "  --export-history FILE  write the journal of ratings to FILE, and end: an Excel\n"
           "                         workbook when FILE ends in .xlsx, else CSV for programs\n"
           "  --since YYYY-MM-DD     with --export-history: from that day on\n"
           "  --diagnostics FILE     write the log and the versions to FILE, for a\n"
           "                         maintainer, and end (no cookie and no rating text)\n"
           "  --version              print the version, and end\n"
           "  -h, --help             print this text, and end\n"
           "  --webEngineArgs ...    what follows goes to the browser engine\n";
}

std::string versionText() {
    // TESMIRA_VERSION is a macro defined outside this file.
    return std::string("tesmira ") + TESMIRA_VERSION + "\n";
}

namespace {

// Only ASCII letters are lowercased, so "OUT.XLSX" names a workbook. Only the last extension
// counts, so "out.xlsx.bak" gives CSV.
bool namesAWorkbook(const std::filesystem::path& file) {
    std::string ending = file.extension().string();
    for (char& c : ending)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return ending == ".xlsx";
}

}  // namespace

int exportHistoryCommand(const CommandLine& line, const std::filesystem::path& journalFile) {
    SqliteJournal journal(journalFile);
    if (!journal.available()) {
        std::fprintf(stderr, "tesmira: the journal of ratings in %s cannot be opened\n",
                     journalFile.c_str());
        return 1;
    }
    HistoryFilter filter;
    // With no --since, the filter starts at 0 seconds, the epoch, so every rating passes.
    filter.since = line.since ? line.since->secondsSinceEpoch : 0;
    const HistoryExport done = namesAWorkbook(line.exportFile)
                                   ? exportHistoryXlsx(journal, filter, line.exportFile)
                                   : exportHistoryCsv(journal, filter, line.exportFile);
    // The journal-file case is tested before the general failure so the message can say why. Both
    // end with exit code 1.
    if (done.failure == ExportFailure::journalFile) {
        std::fprintf(stderr, "tesmira: %s is the journal's own file; choose another\n",
                     line.exportFile.c_str());
        return 1;
    }
    if (!done) {
        std::fprintf(stderr, "tesmira: %s cannot be written\n", line.exportFile.c_str());
        return 1;
    }
    // The row count is cast to long long to match %lld, whatever its own type.
    std::printf("tesmira: %lld ratings written to %s\n", static_cast<long long>(done.rows),
                line.exportFile.c_str());
    return 0;
}

std::string versionsText(const std::string& qtVersion) {
    // One line each for the program, Qt, curl and SQLite. The newline after curlVersionText and
    // the "SQLite " prefix are added here.
    return versionText() + "Qt " + qtVersion + "\n" + curlVersionText() + "\nSQLite " +
           sqliteVersionText() + "\n";
}

int diagnosticsCommand(const CommandLine& line, const std::filesystem::path& logDirectory,
                       const std::string& versions, const ProgramFiles& own) {
    const DiagnosticsArchive done =
        writeDiagnosticsArchive(line.exportFile, {{"versions.txt", versions}}, logDirectory, own);
    // A refusal, meaning the archive's path is one of `own`'s files, is reported before any other
    // failure.
    if (done.refused) {
        std::fprintf(stderr, "tesmira: %s is one of the program's own files; choose another\n",
                     line.exportFile.c_str());
        return 1;
    }
    if (!done.failure.empty()) {
        std::fprintf(stderr, "tesmira: %s cannot be written: %s\n", line.exportFile.c_str(),
                     done.failure.c_str());
        return 1;
    }
    std::printf("tesmira: diagnostics written to %s\n", line.exportFile.c_str());
    // A missing log is not a failure: the archive still holds versions.txt, and the exit code
    // stays 0.
    if (done.logMissing)
        std::printf("tesmira: no log was found in %s: the archive holds the versions only\n",
                    logDirectory.c_str());
    return 0;
}

}  // namespace tesmira
