/*
 * Writes the program's log to a folder through a spdlog sink that rotates daily, and keeps masked
 * copies of pages beside it. When the constructor cannot make the logger, logger_ stays null and
 * info, warning and keepPage do nothing. write estimates the bytes written each local day and,
 * past bytesPerDay, writes one warning and then nothing until the date changes.
 */
#include "log/daily_log.h"

#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

namespace tesmira {
namespace {

std::string now(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct rather than shared static storage. The formats
    // used here fit easily in 32 bytes.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string today() {
    return now("%Y-%m-%d");
}

}  // namespace

DailyLog::DailyLog(const std::filesystem::path& directory) : directory_(directory) {
    if (directory.empty())
        return;  // no folder given: a log that writes nothing
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // spdlog reports a file it cannot open by throwing: that stays here.
    try {
        // Rotates at local midnight (hour 0, minute 0), appends rather than truncating, and keeps
        // daysKept files.
        auto sink = std::make_shared<spdlog::sinks::daily_file_sink_mt>(
            (directory / "tesmira.log").string(), 0, 0, false, daysKept);
        logger_ = std::make_shared<spdlog::logger>("tesmira", std::move(sink));
        logger_->set_pattern("%Y-%m-%d %H:%M:%S.%e %-7l %v");
        // Every line at info or above is flushed at once, so a killed program loses none that were
        // written.
        logger_->flush_on(spdlog::level::info);
    } catch (const spdlog::spdlog_ex&) {
        logger_.reset();
    }
}

DailyLog::~DailyLog() = default;

void DailyLog::info(std::string_view line) {
    write(false, line);
}

void DailyLog::warning(std::string_view line) {
    write(true, line);
}

void DailyLog::keepPage(std::string_view kind, std::string_view maskedPage) {
    if (!logger_)
        return;
    namespace fs = std::filesystem;
    const std::string prefix = "page-" + std::string(kind) + "-";
    char sequence[8];
    // The counter wraps modulo 1000, so the 1000th page gets "000". Names like
    // page-<kind>-YYYYmmdd-HHMMSS-NNN.html stay distinct within one second for up to 1000 pages.
    std::snprintf(sequence, sizeof sequence, "%03d", ++pagesKept_ % 1000);
    const fs::path file = directory_ / (prefix + now("%Y%m%d-%H%M%S-") + sequence + ".html");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(maskedPage.data(), static_cast<std::streamsize>(maskedPage.size()));
    }
    std::error_code error;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, error);

    // The names sort by time: all but the newest few go.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(directory_, error))
        if (entry.path().filename().string().starts_with(prefix))
            kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());
    // Files sort by time because the fixed-width stamp follows a common prefix, so removing from
    // the front drops the oldest and leaves the newest pagesKeptPerKind.
    for (std::size_t i = 0; i + pagesKeptPerKind < kept.size(); ++i)
        fs::remove(kept[i], error);
}

void DailyLog::write(bool warning, std::string_view line) {
    if (!logger_)
        return;
    // The first line of a new local day resets the count and reopens a full log.
    if (const std::string day = today(); day != day_) {
        day_ = day;
        bytesToday_ = 0;
        fullToday_ = false;
    }
    if (fullToday_)
        return;
    // The 40 extra bytes are a guess at the stamp, level and line end, not a measured size.
    bytesToday_ += line.size() + 40;  // the time and the level before it, the line end
    try {
        // Past the limit, only the warning itself is written; fullToday_ then silences the rest of
        // the day.
        if (bytesToday_ > bytesPerDay) {
            fullToday_ = true;
            logger_->warn("the log is full for today: nothing more is written until tomorrow");
            return;
        }
        logger_->log(warning ? spdlog::level::warn : spdlog::level::info, "{}", line);
    } catch (const spdlog::spdlog_ex&) {
        // A full disk: the line is lost, the program goes on.
    }
}

}  // namespace tesmira
