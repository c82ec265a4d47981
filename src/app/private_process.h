#pragma once
// The program holds a seller's live session for weeks: what it writes is the
// seller's alone, and its memory is never written to a core file.

#include <filesystem>

namespace tesmira {

// Every file the process creates from now on is readable by its user alone
// (folders 0700, files 0600); a crash leaves no core file.
void keepTheProcessPrivate();

// The program's data folder, made the user's alone if it was not.
void makeFolderPrivate(const std::filesystem::path& folder);

}  // namespace tesmira
