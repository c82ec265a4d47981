#pragma once
// What an export of the history gives back, whatever file it writes.

#include <cstdint>

namespace tesmira {

enum class ExportFailure {
    none,
    cannotWrite,  // the folder or the disk refused
    journalFile,  // the file is the journal's own, which the export would destroy
};

struct HistoryExport {
    std::int64_t rows = 0;
    ExportFailure failure = ExportFailure::none;
    explicit operator bool() const { return failure == ExportFailure::none; }
};

}  // namespace tesmira
