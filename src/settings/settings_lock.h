#pragma once
// An advisory lock of the settings directory, held while a shared settings
// file is read, changed and written back: two copies of the program on one
// directory then never undo each other's saves. The lock file stays beside
// the settings; the lock goes with the process that held it, so a crash
// leaves nothing that stops the next save.

#include <filesystem>

namespace tesmira {

class SettingsLock {
public:
    // Waits until the directory's lock is free, and takes it.
    explicit SettingsLock(const std::filesystem::path& directory);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // False when the lock file could not be made (a read-only directory,
    // where no save can succeed anyway).
    bool held() const { return held_; }

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int descriptor_ = -1;
#endif
    bool held_ = false;
};

inline constexpr const char* settingsLockFileName = ".tesmira-settings.lock";

}  // namespace tesmira
