/*
 * Restricts the process and a folder to the owner: 077 clears group and other bits from every
 * later create, so 0777 becomes 0700 and 0666 becomes 0600.
 */
#include "app/private_process.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <system_error>

namespace tesmira {

void keepTheProcessPrivate() {
#ifndef _WIN32
    umask(077);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#endif
}

void makeFolderPrivate(const std::filesystem::path& folder) {
    std::error_code error;
    // A failure of either call is not reported to the caller.
    std::filesystem::create_directories(folder, error);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
}

}  // namespace tesmira
