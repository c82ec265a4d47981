#include "log/diagnostics_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>

namespace tesmira {
namespace {

using Archive = std::unique_ptr<archive, decltype(&archive_write_free)>;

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

std::string errorOf(archive* out) {
    const char* why = archive_error_string(out);
    return why != nullptr ? why : "the archive cannot be written";
}

}  // namespace

std::string writeDiagnosticsArchive(const std::filesystem::path& file,
                                    const std::vector<ArchiveText>& texts,
                                    const std::filesystem::path& logDirectory) {
    Archive out(archive_write_new(), archive_write_free);
    if (!out)
        return "no memory for the archive";
    if (archive_write_set_format_pax_restricted(out.get()) != ARCHIVE_OK ||
        archive_write_add_filter_gzip(out.get()) != ARCHIVE_OK ||
        archive_write_open_filename(out.get(), file.c_str()) != ARCHIVE_OK) {
        return errorOf(out.get());
    }
    for (const ArchiveText& text : texts) {
        if (!add(out.get(), text.name, text.text))
            return errorOf(out.get());
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(logDirectory, error)) {
        if (!entry.is_regular_file(error))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        if (!add(out.get(), "log/" + entry.path().filename().string(), bytes))
            return errorOf(out.get());
    }
    if (archive_write_close(out.get()) != ARCHIVE_OK)
        return errorOf(out.get());
    return {};
}

}  // namespace tesmira
