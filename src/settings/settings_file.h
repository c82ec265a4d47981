#pragma once
// Whole-file reads and writes of the settings files. A write replaces its file
// atomically, through a temporary file beside it and a rename, so a crash or
// a full disk in the middle leaves the old file whole.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tesmira {

// The file's bytes; empty when it is missing or cannot be read.
std::string readFileOrEmpty(const std::filesystem::path& file);

// The file's bytes, empty for a missing file, and none when the file exists
// but cannot be read (so that a rewrite cannot lose what it holds).
std::optional<std::string> readFileIfReadable(const std::filesystem::path& file);

// False when the file could not be written; the old contents then stay. A
// replaced file keeps its mode (and owner, where the process may set it); the
// rename is synced with its directory, so the new contents survive a power cut.
bool replaceFile(const std::filesystem::path& file, std::string_view bytes);

// Removes, under the settings lock, the temporary files that killed saves
// left in `directory` when they are older than `olderThan` (newer ones may
// belong to another copy's save in progress). Returns how many went.
int removeStaleTemporaryFiles(const std::filesystem::path& directory,
                              std::chrono::seconds olderThan = std::chrono::hours(24));

}  // namespace tesmira
