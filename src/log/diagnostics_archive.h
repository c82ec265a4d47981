#pragma once
// The diagnostics a seller sends to whoever looks after the program: one
// gzip-compressed tar archive, written through libarchive, of the log files
// and of texts the caller gives (the versions). The log holds no cookie and no
// rating text, so neither does the archive.
//
// The archive is written as the history's export is: in a folder made beside
// the file for this write alone, then renamed into place, so that no file or
// link another user planted there is written through; a file it replaces
// keeps its permissions, a new one is the seller's alone. The program's own
// files (the journal, the settings) are never replaced by it.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tesmira {

struct ArchiveText {
    std::string name;  // its path inside the archive
    std::string text;
};

// The files an archive must never take the place of.
struct ProgramFiles {
    std::filesystem::path journalFile;
    std::filesystem::path settingsDirectory;
};

struct DiagnosticsArchive {
    std::string failure;      // empty when the archive was written
    bool refused = false;     // the file is one of the program's own
    bool logMissing = false;  // no log file was found: the archive says so too
};

// Writes `file`: `texts`, then every regular file of `logDirectory` under
// "log/" (or, where there is none, a note saying so).
DiagnosticsArchive writeDiagnosticsArchive(const std::filesystem::path& file,
                                           const std::vector<ArchiveText>& texts,
                                           const std::filesystem::path& logDirectory,
                                           const ProgramFiles& own);

}  // namespace tesmira
