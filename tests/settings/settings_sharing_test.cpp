// Two copies of the program on one settings directory, each saving its own
// account's threshold into the shared Config.ini, hundreds of times and as
// fast as they can. Neither ever sees the other's value go back, and both
// last values are there at the end: no save undoes another.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "settings/profile_file.h"
#include "settings/settings_paths.h"
#include "settings/settings_store.h"
#include "support/gbk_text.h"
#include "support/temporary_directory.h"
#include "text/decimal_text.h"
#include "text/gbk_texts.h"

namespace tesmira {
namespace {

constexpr int savesEach = 300;

SharedState account(const char* utf8Name) {
    SharedState state;
    state.accountName = test::gbk(utf8Name);
    return state;
}

// A child's work: its saves, each followed by a look at both values. The exit
// status counts what went wrong.
int saveAndWatch(const std::filesystem::path& dir, const char* mine, const char* theirs) {
    SharedState own = account(mine);
    const auto stored = [&](const char* name) {  // 0 while there is none
        return leadingInteger(
            readProfileString(configFilePath(dir), test::gbk(name), gbk::autoRateTimeKey));
    };
    int lost = 0, lastSeen = 0;
    for (int value = 1; value <= savesEach; ++value) {
        if (!saveAutoRateDays(dir, own, value))
            ++lost;
        lost += stored(mine) != value;
        const int seen = stored(theirs);  // the other's value only grows
        lost += seen < lastSeen;
        lastSeen = seen;
    }
    return std::min(lost, 100);
}

TEST(SharedSettings, TwoCopiesSavingTwoAccountsLoseNoSave) {
    const test::TemporaryDirectory directory;
    const char* const names[2][2] = {{"星光小店", "小嶽店"}, {"小嶽店", "星光小店"}};
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0)
            _exit(saveAndWatch(directory.path(), names[i][0], names[i][1]));
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves lost or undone in one copy";
    }
    for (const char* name : {"星光小店", "小嶽店"}) {
        SharedState state = account(name);
        loadAutoRateDays(directory.path(), state);
        EXPECT_EQ(state.autoRateDays, savesEach) << name;
    }
}

}  // namespace
}  // namespace tesmira
