#pragma once
// The whole desktop program: the journal, the log and the main window with
// its shops. The program itself and the demo differ only in the
// configuration they give it.

#include <filesystem>
#include <functional>
#include <memory>

#include "journal/sqlite_journal.h"
#include "log/daily_log.h"
#include "ui/desktop_config.h"
#include "ui/main_window.h"

namespace tesmira::ui {

class DesktopProgram {
public:
    explicit DesktopProgram(DesktopConfig config);
    ~DesktopProgram();

    // Shows the main window (or starts in the tray); the shops open last
    // time, or one new one, open their panes on the start address.
    void start();

    MainWindow& window() { return *window_; }
    Program& program() { return window_->program(); }
    // The shop shown, and the shop at `index` of the bar.
    Shop& shop() { return window_->shownShop().shop(); }
    Shop& shop(int index) { return window_->shopView(index).shop(); }
    SqliteJournal& journal() { return *journal_; }
    DailyLog& log() { return *log_; }

private:
    DesktopConfig config_;
    std::unique_ptr<SqliteJournal> journal_;
    std::unique_ptr<DailyLog> log_;
    std::unique_ptr<MainWindow> window_;
};

// Accepts a chain that the certificate authority in `caFile` issued for the
// host; an empty file name accepts nothing.
CertificatePolicy trustAuthorityFile(const std::string& caFile);

}  // namespace tesmira::ui
