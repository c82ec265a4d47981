#pragma once
// A file of the seller's that appears whole or not at all, and that nobody
// else can make the program write elsewhere: it is written in a folder made
// beside it for this write alone (the user's only, so no other user can plant
// a file or a link in it), then renamed into place. A file it replaces keeps
// its permissions; a new one is the user's alone. Any writer that opens a
// file by its name (stdio, libarchive, a workbook library) writes through it.

#include <filesystem>

namespace tesmira {

class WholeFileWrite {
public:
    explicit WholeFileWrite(std::filesystem::path target);
    // What was not committed goes, with its folder.
    ~WholeFileWrite();
    WholeFileWrite(const WholeFileWrite&) = delete;
    WholeFileWrite& operator=(const WholeFileWrite&) = delete;

    // The file to write; empty when no folder could be made beside the target.
    const std::filesystem::path& path() const { return part_; }
    explicit operator bool() const { return !part_.empty(); }

    // Puts the written file in the target's place; false when it cannot.
    bool commit();

private:
    std::filesystem::path target_, folder_, part_;
};

// Whether writing `file` would write `own` or one of the files SQLite keeps
// beside it (`own` with -wal, -shm or -journal): a file the program must not
// replace with an export. An empty `own` names no file.
bool isFileOrItsCompanions(const std::filesystem::path& file, const std::filesystem::path& own);

// Whether `file` lies in `folder` (or names it), after dots and links.
bool isInFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

}  // namespace tesmira
