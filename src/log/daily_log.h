#pragma once
// The program's log on disk: one file a day in its folder, kept 14 days,
// through spdlog's daily file sink; each line reaches the disk as it is
// written, so that a crash leaves what led to it. A day's file stops growing
// at 8 MB, with a line that says so.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/controls.h"

namespace spdlog {
class logger;
}

namespace tesmira {

class DailyLog final : public EventLog {
public:
    static constexpr int daysKept = 14;
    static constexpr std::size_t bytesPerDay = 8 * 1024 * 1024;
    static constexpr int pagesKeptPerKind = 5;

    // Creates the folder as needed. A folder that cannot be written leaves a
    // log that writes nothing: the program runs on without it.
    explicit DailyLog(const std::filesystem::path& directory);
    ~DailyLog() override;

    void info(std::string_view line) override;
    void warning(std::string_view line) override;
    // Beside the log files, as page-KIND-YYYYMMDD-HHMMSS-N.html, readable by
    // the seller alone.
    void keepPage(std::string_view kind, std::string_view maskedPage) override;

    bool writing() const { return logger_ != nullptr; }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::string day_;  // the day whose file the counts are of
    std::size_t bytesToday_ = 0;
    bool fullToday_ = false;
    std::filesystem::path directory_;
    int pagesKept_ = 0;  // this run's, to tell apart copies of one second

    void write(bool warning, std::string_view line);
};

}  // namespace tesmira
