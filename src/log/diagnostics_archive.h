#pragma once
// The diagnostics a seller sends to whoever looks after the program: one
// gzip-compressed tar archive, written through libarchive, of the log files
// and of texts the caller gives (the versions). The log holds no cookie and no
// rating text, so neither does the archive.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tesmira {

struct ArchiveText {
    std::string name;  // its path inside the archive
    std::string text;
};

// Writes `file`: `texts`, then every regular file of `logDirectory` under
// "log/". An empty string when it was written, else what went wrong.
std::string writeDiagnosticsArchive(const std::filesystem::path& file,
                                    const std::vector<ArchiveText>& texts,
                                    const std::filesystem::path& logDirectory);

}  // namespace tesmira
