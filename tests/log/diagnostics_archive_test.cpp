// The diagnostics archive: the texts given and every log file, readable by
// any tar, written as the history's export is, so that nothing planted at its
// name can make it write elsewhere or keep it readable to others; never in
// the place of the program's own files; and a missing log is said.

#include "log/diagnostics_archive.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "settings/settings_file.h"
#include "support/temporary_directory.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;

std::string listingOf(const fs::path& archive) {
    std::string names;
    FILE* tar = popen(("tar -tzf '" + archive.string() + "' 2>/dev/null").c_str(), "r");
    char buffer[256];
    while (tar != nullptr && std::fgets(buffer, sizeof buffer, tar) != nullptr)
        names += buffer;
    if (tar != nullptr)
        pclose(tar);
    return names;
}

class DiagnosticsArchiveTest : public testing::Test {
protected:
    DiagnosticsArchiveTest() {
        fs::create_directories(logs);
        std::ofstream(logs / "tesmira_2026-12-11.log") << "info    a day's line\n";
        std::ofstream(logs / "tesmira_2026-12-12.log") << "info    the next\n";
        fs::create_directories(own.settingsDirectory);
    }
    DiagnosticsArchive write(const fs::path& file) {
        return writeDiagnosticsArchive(file, {{"versions.txt", "tesmira 0.1\n"}}, logs, own);
    }
    test::TemporaryDirectory folder;
    const fs::path logs = folder.path() / "log";
    const ProgramFiles own{folder.path() / "data" / "journal.sqlite", folder.path() / "settings"};
};

TEST_F(DiagnosticsArchiveTest, HoldsTheVersionsAndTheLogFiles) {
    const fs::path archive = folder.path() / "d.tar.gz";
    const DiagnosticsArchive done = write(archive);
    EXPECT_EQ(done.failure, "");
    EXPECT_FALSE(done.logMissing);
    const std::string listing = listingOf(archive);
    EXPECT_EQ(listing.find("versions.txt\n"), 0u) << listing;
    EXPECT_NE(listing.find("log/tesmira_2026-12-11.log\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("log/tesmira_2026-12-12.log\n"), std::string::npos) << listing;
    EXPECT_EQ(fs::status(archive).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << "a new archive is the seller's alone";
    EXPECT_NE(write(folder.path() / "no" / "d.tar.gz").failure, "");
}

// In a folder others may write into: a file another user left at the name,
// and a link there to a file of the seller's, are replaced, not written
// through; the archive is the seller's, with the mode of the file it replaced.
TEST_F(DiagnosticsArchiveTest, WritesNothingThroughWhatOthersPlantedAtItsName) {
    const fs::path shared = folder.path() / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const fs::path planted = shared / "d.tar.gz";
    std::ofstream(planted) << "theirs";
    fs::permissions(planted,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);  // nobody's
    }
    ASSERT_EQ(write(planted).failure, "");
    struct stat status {};
    ASSERT_EQ(stat(planted.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, geteuid()) << "the seller's file, not the planter's";
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_NE(listingOf(planted).find("versions.txt"), std::string::npos);

    const fs::path victim = folder.path() / "seller's file";
    std::ofstream(victim) << "keep me";
    const fs::path link = shared / "link.tar.gz";
    fs::create_symlink(victim, link);
    ASSERT_EQ(write(link).failure, "");
    EXPECT_EQ(readFileOrEmpty(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(link));
    for (const auto& entry : fs::directory_iterator(shared))
        EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
}

TEST_F(DiagnosticsArchiveTest, RefusesTheProgramsOwnFiles) {
    fs::create_directories(own.journalFile.parent_path());
    std::ofstream(own.journalFile) << "the journal";
    for (const fs::path& file :
         {own.journalFile, fs::path(own.journalFile.string() + "-wal"),
          own.settingsDirectory / "Config.ini", own.settingsDirectory / "x.tar.gz"}) {
        const DiagnosticsArchive done = write(file);
        EXPECT_TRUE(done.refused) << file;
        EXPECT_NE(done.failure, "") << file;
    }
    EXPECT_EQ(readFileOrEmpty(own.journalFile), "the journal");
}

TEST_F(DiagnosticsArchiveTest, SaysWhenThereIsNoLog) {
    fs::remove_all(logs);
    const fs::path archive = folder.path() / "d.tar.gz";
    const DiagnosticsArchive done = write(archive);
    EXPECT_EQ(done.failure, "");
    EXPECT_TRUE(done.logMissing);
    EXPECT_NE(listingOf(archive).find("log-missing.txt"), std::string::npos);
}

}  // namespace
}  // namespace tesmira
