/*
 * Builds the diagnostics archive as a gzip-compressed pax tar through libarchive.
 * writeDiagnosticsArchive first refuses the program's own files, then opens a WholeFileWrite and
 * sets up the archive writer on its path. It hands that writer to writeEntries, which adds the
 * caller's texts and then each log file through add. Errors come back as text that errorOf builds
 * from libarchive's message, and only an archive that closed without error is committed into
 * place.
 */
#include "log/diagnostics_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

#include "core/whole_file.h"

namespace tesmira {
namespace {

using Archive = std::unique_ptr<archive, decltype(&archive_write_free)>;

// Each entry is a regular file, readable by its owner alone and stamped with the time of the
// write. The result is true only when the header went in and every byte of `bytes` was taken, so a
// short write counts as a failure.
bool add(archive* out, const std::string& name, const std::string& bytes) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                        archive_entry_free);
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0600);
    archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
    return archive_write_header(out, entry.get()) == ARCHIVE_OK &&
           archive_write_data(out, bytes.data(), bytes.size()) ==
               static_cast<la_ssize_t>(bytes.size());
}

// libarchive may have no message for a failure; the fixed text keeps `failure` non-empty, so the
// caller still sees that the write failed.
std::string errorOf(archive* out) {
    const char* why = archive_error_string(out);
    return why != nullptr ? why : "the archive cannot be written";
}

// Writes the archive's entries into `out`; what went wrong, or nothing.
std::string writeEntries(archive* out, const std::vector<ArchiveText>& texts,
                         const std::filesystem::path& logDirectory, bool& logMissing) {
    for (const ArchiveText& text : texts) {
        if (!add(out, text.name, text.text))
            return errorOf(out);
    }
    // The error_code overloads keep a missing or unreadable log folder from throwing: the loop
    // then sees no entries, and the archive gets the note below instead.
    std::error_code error;
    int logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(logDirectory, error)) {
        if (!entry.is_regular_file(error))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // Log entries come in the folder's listing order, which is not sorted.
        if (!add(out, "log/" + entry.path().filename().string(), bytes))
            return errorOf(out);
        ++logs;
    }
    // Also true when the folder could not be read at all, not only when it holds no regular file.
    logMissing = logs == 0;
    if (logMissing &&
        !add(out, "log-missing.txt", "No log file was found in " + logDirectory.string() + "\n"))
        return errorOf(out);
    return {};
}

}  // namespace

DiagnosticsArchive writeDiagnosticsArchive(const std::filesystem::path& file,
                                           const std::vector<ArchiveText>& texts,
                                           const std::filesystem::path& logDirectory,
                                           const ProgramFiles& own) {
    DiagnosticsArchive result;
    // Checked before anything is made on disk, so a refusal leaves the folder untouched.
    if (isFileOrItsCompanions(file, own.journalFile) || isInFolder(file, own.settingsDirectory)) {
        result.refused = true;
        result.failure = "it is one of the program's own files";
        return result;
    }
    WholeFileWrite whole(file);
    if (!whole) {
        result.failure = "no file can be made beside it";
        return result;
    }
    Archive out(archive_write_new(), archive_write_free);
    if (!out) {
        result.failure = "no memory for the archive";
        return result;
    }
    // All three setup steps must succeed before any entry is written; the first that fails
    // supplies the message.
    if (archive_write_set_format_pax_restricted(out.get()) != ARCHIVE_OK ||
        archive_write_add_filter_gzip(out.get()) != ARCHIVE_OK ||
        archive_write_open_filename(out.get(), whole.path().c_str()) != ARCHIVE_OK) {
        result.failure = errorOf(out.get());
        return result;
    }
    result.failure = writeEntries(out.get(), texts, logDirectory, result.logMissing);
    if (result.failure.empty() && archive_write_close(out.get()) != ARCHIVE_OK)
        result.failure = errorOf(out.get());
    // commit is reached only after the archive closed without error, so a partly written archive
    // never takes the place of `file`.
    if (result.failure.empty() && !whole.commit())
        result.failure = "it cannot be put in place";
    return result;
}

}  // namespace tesmira
