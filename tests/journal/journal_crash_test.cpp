// A program killed while it records: the journal stays whole and holds every
// attempt whose recording had ended. A child process records without pause
// and reports each finished attempt down a pipe; the test kills it at random
// moments, hundreds of times, and opens the journal after each kill.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "journal/sqlite_journal.h"
#include "support/temporary_directory.h"

namespace tesmira {
namespace {

[[noreturn]] void recordWithoutPause(const std::filesystem::path& file, int reports) {
    SqliteJournal journal(file);
    for (std::int64_t n = 1;; ++n) {
        JournalEntry entry;
        entry.time = n;
        entry.account = "星光小店";
        entry.orderId = std::to_string(n);
        entry.buyerName = "快乐的小猫咪";
        entry.text = "欢迎光临！";
        entry.outcome = RatingOutcome::confirmed;
        if (!journal.record(entry))
            _exit(3);
        if (write(reports, &n, sizeof n) != sizeof n)
            _exit(4);
    }
}

TEST(JournalCrash, AKilledRecordingLeavesAWholeJournalWithEveryFinishedAttempt) {
    constexpr int kills = 200;
    const test::TemporaryDirectory directory;
    const std::filesystem::path file = journalFileIn(directory.path());
    std::mt19937 random(11);
    std::uniform_int_distribution<int> moment(0, 15000);  // microseconds
    std::int64_t before = 0;
    int unfinishedKept = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            recordWithoutPause(file, reports[1]);
        }
        close(reports[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
        std::int64_t reported = 0, n = 0;
        while (read(reports[0], &n, sizeof n) == sizeof n)
            reported = n;
        close(reports[0]);

        SqliteJournal journal(file);
        ASSERT_TRUE(journal.available());
        ASSERT_TRUE(journal.setAside().empty()) << "the journal was damaged at kill " << kill;
        ASSERT_TRUE(journal.intact()) << "kill " << kill;
        const std::int64_t after = journal.count({});
        // Every finished attempt is there; at most the one in flight besides.
        ASSERT_GE(after, before + reported) << "kill " << kill;
        ASSERT_LE(after, before + reported + 1) << "kill " << kill;
        unfinishedKept += after == before + reported + 1;
        before = after;
    }
    std::printf("journal crash: %d kills, %lld attempts kept, %d of them in flight at the kill\n",
                kills, static_cast<long long>(before), unfinishedKept);
}

}  // namespace
}  // namespace tesmira
