#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "support/temporary_directory.h"
#include "support/write_protection.h"

namespace tesmira {
namespace {

namespace fs = std::filesystem;

TEST(ReplaceFile, ReplacesTheWholeFileAtOnce) {
    const test::TemporaryDirectory directory;
    const fs::path file = directory.path() / "Config.ini";
    ASSERT_TRUE(replaceFile(file, "old contents"));
    // A second name for the old file keeps seeing the old bytes: the new
    // contents arrived as a new file renamed over it, not by rewriting it.
    fs::create_hard_link(file, directory.path() / "old-view");

    ASSERT_TRUE(replaceFile(file, std::string("new\0bytes", 9)));
    EXPECT_EQ(readFileOrEmpty(file), std::string("new\0bytes", 9));
    EXPECT_EQ(readFileOrEmpty(directory.path() / "old-view"), "old contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 2)
        << "no temporary file is left behind";
}

TEST(ReplaceFile, AFailedWriteLeavesTheOldFileWhole) {
    const test::TemporaryDirectory directory;
    const fs::path file = directory.path() / "Config.ini";
    ASSERT_TRUE(replaceFile(file, "old contents"));
    {
        const test::WriteProtection readOnly(directory.path(),
                                             fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(replaceFile(file, "new contents"));
    }
    EXPECT_EQ(readFileOrEmpty(file), "old contents");
    EXPECT_FALSE(replaceFile(directory.path() / "missing-directory" / "x", "bytes"));
}

TEST(ReadFile, TellsAMissingFileFromAnUnreadableOne) {
    const test::TemporaryDirectory directory;
    const fs::path file = directory.path() / "a.ini";
    EXPECT_EQ(readFileIfReadable(file), std::optional<std::string>(""));
    ASSERT_TRUE(replaceFile(file, "[a]\nk=v\n"));
    EXPECT_EQ(readFileIfReadable(file), std::optional<std::string>("[a]\nk=v\n"));
    const test::WriteProtection unreadable(file, fs::perms::none);
    EXPECT_EQ(readFileIfReadable(file), std::nullopt);
    EXPECT_EQ(readFileOrEmpty(file), "");
}

// A file the seller made private stays private after a save; a new file
// takes the process's umask, as any editor's would.
TEST(ReplaceFile, AReplacedFileKeepsItsModeAndANewOneTakesTheUmask) {
    const test::TemporaryDirectory directory;
    const fs::path file = directory.path() / "Config.ini";
    ASSERT_TRUE(replaceFile(file, "old"));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(replaceFile(file, "new"));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        const mode_t before = ::umask(mask);
        const fs::path fresh = directory.path() / ("fresh-" + std::to_string(mask));
        const bool written = replaceFile(fresh, "x");
        ::umask(before);
        ASSERT_TRUE(written);
        EXPECT_EQ(static_cast<mode_t>(fs::status(fresh).permissions()), 0666 & ~mask) << mask;
    }
}

// A name of 80 Chinese characters (240 bytes in UTF-8, 252 with its ending)
// still leaves room for nothing longer beside it: the temporary file of its
// save has a short name of its own.
TEST(ReplaceFile, ALongNameSavesThroughAShortTemporaryName) {
    const test::TemporaryDirectory directory;
    std::string name;
    for (int i = 0; i < 80; ++i)
        name += "店";
    const fs::path file = directory.path() / (name + "_好评 .TXT");
    ASSERT_TRUE(replaceFile(file, "text"));
    EXPECT_EQ(readFileOrEmpty(file), "text");
}

// Temporary files that killed saves left behind go at the next start when
// they are a day old; a fresh one may be another copy's save in progress.
TEST(StaleTemporaries, OldOnesGoAndFreshOnesAndOtherFilesStay) {
    const test::TemporaryDirectory directory;
    const auto dayAndAHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(25);
    struct Case {
        const char* name;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {".tesmira-4242-0.tmp", true, true},
        {"Config.ini.tmp.4242.7", true, true},  // an earlier version's name
        {".tesmira-4343-1.tmp", false, false},
        {"Config.ini", true, false},
        {"notes.tmp", true, false},
        {"Config.ini.tmp.x.7", true, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(replaceFile(directory.path() / c.name, "bytes"));
        if (c.old)
            fs::last_write_time(directory.path() / c.name, dayAndAHourAgo);
    }
    EXPECT_EQ(removeStaleTemporaryFiles(directory.path()), 2);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(directory.path() / c.name), !c.removed) << c.name;
}

}  // namespace
}  // namespace tesmira