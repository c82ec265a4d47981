/*
 * Carries out the whole-file write and the two path checks. The constructor makes a private folder
 * beside the target, and the caller writes the file at path(). commit() then renames that file
 * over the target, and the destructor removes the folder with whatever is left in it. Both checks
 * compare paths after weakly_canonical has resolved dots and links, so a path spelled another way
 * still matches.
 */
#include "core/whole_file.h"

#include <sys/stat.h>

#include <random>
#include <system_error>

namespace tesmira {

namespace fs = std::filesystem;

WholeFileWrite::WholeFileWrite(fs::path target) : target_(std::move(target)) {
    std::random_device random;
    // A name clash (EEXIST) tries another random name, up to sixteen times. Any other error gives
    // up at once, which leaves part_ empty so that the object tests false.
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path folder = target_;
        // For a target a/b.csv this tries a folder such as a/b.csv.123456789.part, and the file to
        // write is a/b.csv.123456789.part/b.csv.
        folder += "." + std::to_string(random() % 1000000000u) + ".part";
        // mkdir makes the folder or fails: a name planted there, link or
        // not, is never used.
        if (::mkdir(folder.c_str(), 0700) == 0) {
            folder_ = folder;
            part_ = folder / target_.filename();
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

WholeFileWrite::~WholeFileWrite() {
    std::error_code error;
    if (!folder_.empty())
        fs::remove_all(folder_, error);
}

bool WholeFileWrite::commit() {
    // symlink_status does not follow a link, so a link or a missing file at the part path is
    // refused.
    if (part_.empty() || !fs::is_regular_file(fs::symlink_status(part_)))
        return false;
    std::error_code error;
    const fs::file_status replaced = fs::status(target_, error);
    // The rename sets the error code anew, so only the rename decides the result.
    fs::permissions(part_,
                    fs::exists(replaced) ? replaced.permissions()
                                         : fs::perms::owner_read | fs::perms::owner_write,
                    error);
    fs::rename(part_, target_, error);
    return !error;
}

bool isFileOrItsCompanions(const fs::path& file, const fs::path& own) {
    if (own.empty())
        return false;
    std::error_code error;
    const fs::path target = fs::weakly_canonical(file, error);
    // The empty suffix checks own itself. A sibling matches by its canonical path or, when the
    // file exists, as the same file by equivalent.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        fs::path sibling = own;
        sibling += suffix;
        std::error_code ignored;
        if (fs::weakly_canonical(sibling, ignored) == target ||
            (fs::exists(file, ignored) && fs::equivalent(sibling, file, ignored)))
            return true;
    }
    return false;
}

bool isInFolder(const fs::path& file, const fs::path& folder) {
    if (folder.empty())
        return false;
    std::error_code error;
    const fs::path target = fs::weakly_canonical(file, error);
    const fs::path inside = fs::weakly_canonical(folder, error);
    if (error || inside.empty())
        return false;
    auto at = target.begin();
    for (auto part = inside.begin(); part != inside.end(); ++part, ++at) {
        if (part->empty())
            continue;  // a trailing separator
        if (at == target.end() || *at != *part)
            return false;
    }
    return true;
}

}  // namespace tesmira
