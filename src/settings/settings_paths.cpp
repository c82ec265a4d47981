/*
 * Builds the paths of the settings files, their directory and the log directory. accountFilePath
 * turns an account's GBK name and an ending into a file name and refuses names that could leave
 * the directory. chooseSettingsDirectory picks the program's folder or the per-user one by prefix
 * and by a test write through replaceFile; the per-user and log folders come from environment
 * variables.
 */
#include "settings/settings_paths.h"

#include <cstdlib>
#ifdef _WIN32
#include <windows.h>
#endif

#include <system_error>

#include "settings/settings_file.h"
#include "text/gbk_conversion.h"

namespace tesmira {

std::filesystem::path configFilePath(const std::filesystem::path& settingsDirectory) {
    return settingsDirectory / "Config.ini";
}

std::optional<std::filesystem::path> accountFilePath(const std::filesystem::path& settingsDirectory,
                                                     std::string_view accountName,
                                                     std::string_view ending) {
    // Name and ending are joined in GBK first, so the check below sees the same characters the
    // file name holds; bytes that are not valid GBK give none.
    std::string gbkName(accountName);
    gbkName += ending;
    const std::optional<std::string> utf8Name = utf8FromGbk(gbkName);
    if (!utf8Name) {
        return std::nullopt;
    }
    // UTF-8 never holds an ASCII byte inside a character, so a byte-wise look suffices.
    for (const char c : *utf8Name) {
        // Control characters and the separators and reserved characters of Windows are refused on
        // every platform: a name "a/b" gives none, not a path into a subfolder.
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            return std::nullopt;
        }
    }
#ifdef _WIN32
    return settingsDirectory / std::filesystem::path(gbkName);  // the seller's ANSI code page
#else
    return settingsDirectory / std::filesystem::path(*utf8Name);
#endif
}

bool isUnderSystemPrefix(const std::filesystem::path& programDirectory) {
    // Normalized and given a trailing slash, so "/usr" itself matches, "/usrdata" does not, and
    // "/usr/../home" is judged as "/home".
    const std::string directory = programDirectory.lexically_normal().string() + "/";
    for (const char* prefix : {"/usr/", "/opt/"}) {
        if (directory.starts_with(prefix))
            return true;
    }
    return false;
}

std::filesystem::path chooseSettingsDirectory(const std::filesystem::path& programDirectory,
                                              const std::filesystem::path& userDataDirectory) {
    // An installed program: its folder is the system's, which the seller
    // cannot write, and must not when the program runs as root.
    if (isUnderSystemPrefix(programDirectory)) {
        std::error_code error;
        // A failure to create is ignored; the directory is returned all the same.
        std::filesystem::create_directories(userDataDirectory, error);
        return userDataDirectory;
    }
    const std::filesystem::path probe = programDirectory / ".tesmira-write-probe";
    // A test write of an empty file: success means the folder takes new files. The probe is then
    // removed, and a failed removal is ignored.
    if (replaceFile(probe, "")) {
        std::error_code error;
        std::filesystem::remove(probe, error);
        return programDirectory;
    }
    std::error_code error;
    std::filesystem::create_directories(userDataDirectory, error);
    return userDataDirectory;
}

std::filesystem::path programDirectory() {
    std::error_code error;
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
    // A length equal to the buffer means the path was cut short, so it is treated as unknown.
    if (length == 0 || length == 32768)
        return {};
    return std::filesystem::path(std::wstring(buffer, length)).parent_path();
#else
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable.parent_path();
#endif
}

namespace {

std::filesystem::path fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset.
    return value != nullptr && *value != '\0' ? std::filesystem::path(value)
                                              : std::filesystem::path();
}

}  // namespace

std::filesystem::path logDirectoryFor(const std::filesystem::path& settingsDirectory,
                                      const std::filesystem::path& programDirectory,
                                      std::string_view programName) {
    // Two empty paths compare equal; the emptiness test keeps an unknown program folder from
    // matching an empty settings directory.
    if (!programDirectory.empty() && settingsDirectory == programDirectory)
        return settingsDirectory / "log";
    std::filesystem::path base = fromEnvironment("XDG_STATE_HOME");
    if (base.empty() && !fromEnvironment("HOME").empty())
        base = fromEnvironment("HOME") / ".local" / "state";
    if (base.empty())
        return settingsDirectory / "log";
    return base / std::filesystem::path(std::string(programName));
}

std::filesystem::path userDataDirectory(std::string_view programName) {
#ifdef _WIN32
    std::filesystem::path base = fromEnvironment("APPDATA");
#else
    std::filesystem::path base = fromEnvironment("XDG_DATA_HOME");
    if (base.empty() && !fromEnvironment("HOME").empty())
        base = fromEnvironment("HOME") / ".local" / "share";
#endif
    // Never a shared temporary folder, which another user could make first.
    if (base.empty())
        return {};
    return base / std::filesystem::path(std::string(programName));
}

}  // namespace tesmira
