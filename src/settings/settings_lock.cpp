/*
 * Takes an exclusive, waiting lock on a file in the settings directory, made as needed, for the
 * object's lifetime; held_ is false when the file cannot be opened or locked, and closing the
 * handle or descriptor releases the lock.
 */
#include "settings/settings_lock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include <cerrno>

namespace tesmira {

#ifdef _WIN32

SettingsLock::SettingsLock(const std::filesystem::path& directory) {
    const std::filesystem::path file = directory / settingsLockFileName;
    handle_ = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
        // Reset to null so that the destructor, which tests for null, never closes an invalid
        // handle.
        handle_ = nullptr;
        return;
    }
    OVERLAPPED whole{};
    held_ = LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole) != 0;
}

SettingsLock::~SettingsLock() {
    if (handle_ != nullptr)
        CloseHandle(handle_);  // the lock goes with the handle
}

#else

SettingsLock::SettingsLock(const std::filesystem::path& directory) {
    const std::filesystem::path file = directory / settingsLockFileName;
    descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor_ < 0)
        return;
    int result;
    do {
        // Retried on EINTR: a signal during the wait would otherwise leave held_ false.
        result = ::flock(descriptor_, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    held_ = result == 0;
}

SettingsLock::~SettingsLock() {
    if (descriptor_ >= 0)
        ::close(descriptor_);  // the lock goes with the descriptor
}

#endif

}  // namespace tesmira
