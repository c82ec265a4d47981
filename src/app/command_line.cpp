#include "app/command_line.h"

#include <cstdio>
#include <string_view>

#include "journal/history_csv.h"
#include "journal/sqlite_journal.h"

namespace tesmira {

CommandLine readCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--export-history") {
            line.action = CommandLine::Action::exportHistory;
            if (!hasValue) {
                line.mistake = "--export-history needs the CSV file to write";
                break;
            }
            line.exportFile = argv[++i];
        } else if (argument == "--since") {
            const auto day =
                hasValue ? parseTimeText(std::string(argv[i + 1]) + " 00:00:00") : std::nullopt;
            if (!day) {
                line.mistake = "--since needs a day written YYYY-MM-DD";
                break;
            }
            line.since = day;
            ++i;
        }
    }
    if (line.since && line.action != CommandLine::Action::exportHistory && line.mistake.empty())
        line.mistake = "--since goes with --export-history";
    if (!line.mistake.empty())
        line.action = CommandLine::Action::mistaken;
    return line;
}

int exportHistoryCommand(const CommandLine& line, const std::filesystem::path& journalFile) {
    SqliteJournal journal(journalFile);
    if (!journal.available()) {
        std::fprintf(stderr, "tesmira: the journal of ratings in %s cannot be opened\n",
                     journalFile.c_str());
        return 1;
    }
    HistoryFilter filter;
    filter.since = line.since ? line.since->secondsSinceEpoch : 0;
    const auto rows = exportHistoryCsv(journal, filter, line.exportFile);
    if (!rows) {
        std::fprintf(stderr, "tesmira: %s cannot be written\n", line.exportFile.c_str());
        return 1;
    }
    std::printf("tesmira: %lld ratings written to %s\n", static_cast<long long>(*rows),
                line.exportFile.c_str());
    return 0;
}

}  // namespace tesmira
