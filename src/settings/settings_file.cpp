#include "settings/settings_file.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "settings/settings_lock.h"

namespace tesmira {
namespace {

constexpr std::string_view temporaryPrefix = ".tesmira-";
constexpr std::string_view temporarySuffix = ".tmp";

// A short name of its own, whatever the target's name: an account's name can
// be long enough that the target's name plus a suffix would pass the file
// system's 255-byte limit.
std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const int processId = _getpid();
#else
    const int processId = getpid();
#endif
    return file.parent_path() / (std::string(temporaryPrefix) + std::to_string(processId) + "-" +
                                 std::to_string(counter++) + std::string(temporarySuffix));
}

bool flushToDisk(std::FILE* stream) {
    if (std::fflush(stream) != 0) {
        return false;
    }
#ifdef _WIN32
    return _commit(_fileno(stream)) == 0;
#else
    return fsync(fileno(stream)) == 0;
#endif
}

// A replaced file keeps its mode, and its owner where the process may set it:
// a file the seller made private stays private.
void keepPermissionsOf(const std::filesystem::path& file, std::FILE* replacement) {
#ifndef _WIN32
    struct stat existing {};
    if (::stat(file.c_str(), &existing) != 0)
        return;  // a new file: the process's umask decides, as for any editor
    const int descriptor = fileno(replacement);
    (void)::fchown(descriptor, existing.st_uid, existing.st_gid);
    (void)::fchmod(descriptor, existing.st_mode & 07777);
#else
    (void)file;
    (void)replacement;
#endif
}

// The rename itself reaches the disk only with its directory: without this a
// power cut could bring back the old file.
void syncDirectoryOf(const std::filesystem::path& file) {
#ifndef _WIN32
    const int directory = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        (void)::fsync(directory);
        ::close(directory);
    }
#else
    (void)file;
#endif
}

// A temporary file of a save: this program's own names, and the names that
// earlier versions built from the target's name (name.tmp.<pid>.<n>).
bool isTemporaryName(const std::string& name) {
    if (name.starts_with(temporaryPrefix) && name.ends_with(temporarySuffix))
        return true;
    const std::size_t tmp = name.rfind(".tmp.");
    if (tmp == std::string::npos)
        return false;
    const std::string tail = name.substr(tmp + 5);
    const std::size_t dot = tail.find('.');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return dot != std::string::npos && digits(std::string_view(tail).substr(0, dot)) &&
           digits(std::string_view(tail).substr(dot + 1));
}

}  // namespace

std::string readFileOrEmpty(const std::filesystem::path& file) {
    return readFileIfReadable(file).value_or(std::string());
}

std::optional<std::string> readFileIfReadable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        const bool missing = !std::filesystem::exists(file, error) && !error;
        return missing ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool replaceFile(const std::filesystem::path& file, std::string_view bytes) {
    // A program killed in the middle of a save leaves its temporary file
    // behind, and a later process may get the same id: another name is taken
    // then, rather than losing the save.
    std::filesystem::path temporary;
    std::FILE* stream = nullptr;
    for (int attempt = 0; stream == nullptr && attempt < 100; ++attempt) {
        temporary = temporaryBeside(file);
        stream = std::fopen(temporary.string().c_str(), "wbx");
        std::error_code error;
        if (stream == nullptr && !std::filesystem::exists(temporary, error)) {
            return false;
        }
    }
    if (stream == nullptr) {
        return false;
    }
    keepPermissionsOf(file, stream);
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && flushToDisk(stream);
    const bool closed = std::fclose(stream) == 0;
    std::error_code error;
    if (written && closed) {
        std::filesystem::rename(temporary, file, error);
        if (!error) {
            syncDirectoryOf(file);
            return true;
        }
    }
    std::filesystem::remove(temporary, error);
    return false;
}

int removeStaleTemporaryFiles(const std::filesystem::path& directory,
                              std::chrono::seconds olderThan) {
    const SettingsLock lock(directory);
    if (!lock.held())
        return 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) ||
            !isTemporaryName(entry.path().filename().string()))
            continue;
        const auto written = entry.last_write_time(entryError);
        // A fresh one may be another running copy's save in progress.
        if (entryError || now - written < olderThan)
            continue;
        removed += std::filesystem::remove(entry.path(), entryError) ? 1 : 0;
    }
    return removed;
}

}  // namespace tesmira
