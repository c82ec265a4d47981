#include "support/resident_memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace tesmira::test {
namespace {

constexpr long blockKb = 32 * 1024;

// A block of anonymous memory, written so that it is resident.
class TouchedBlock {
public:
    TouchedBlock()
        : data_(mmap(nullptr, blockKb * 1024, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0)) {
        if (data_ != MAP_FAILED)
            std::memset(data_, 0x5a, blockKb * 1024);
    }
    ~TouchedBlock() {
        if (data_ != MAP_FAILED)
            munmap(data_, blockKb * 1024);
    }
    TouchedBlock(const TouchedBlock&) = delete;
    TouchedBlock& operator=(const TouchedBlock&) = delete;
    bool mapped() const { return data_ != MAP_FAILED; }

private:
    void* data_;
};

// A child that holds the parent's pages, unwritten, until it is let go.
class WaitingChild {
public:
    WaitingChild() {
        if (pipe(release_) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(release_[1]);
            char byte;
            [[maybe_unused]] const ssize_t read = ::read(release_[0], &byte, 1);
            _exit(0);
        }
        close(release_[0]);
    }
    ~WaitingChild() {
        close(release_[1]);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    WaitingChild(const WaitingChild&) = delete;
    WaitingChild& operator=(const WaitingChild&) = delete;
    pid_t pid() const { return pid_; }

private:
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// The pages a forked child shares with its parent belong to the tree once,
// and to the child alone not at all: the browser engine's processes share
// its libraries' pages in just this way.
TEST(ProcessTreeMemory, PagesTheTreeSharesCountOnceAndPagesSharedOutsideItNotAtAll) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's shadow memory, mapped in huge pages the child shares,
    // moves the count by tens of MB and takes a minute and a half to read.
    GTEST_SKIP() << "not under AddressSanitizer";
#endif
    if (!processTreeMemory(getpid()).byFrame)
        GTEST_SKIP() << "the page frames can be read only with CAP_SYS_ADMIN";
    const TouchedBlock block;
    ASSERT_TRUE(block.mapped());
    const TreeMemory alone = processTreeMemory(getpid());
    const WaitingChild child;
    ASSERT_GT(child.pid(), 0);
    const TreeMemory withChild = processTreeMemory(getpid());
    const TreeMemory childsOwn = processTreeMemory(child.pid());

    EXPECT_GE(alone.anonymousKb, blockKb);
    EXPECT_EQ(withChild.processes, alone.processes + 1);
    // Counted once, where each process's private pages would leave the block
    // out: the child adds only the pages its own start wrote, and the
    // measuring itself moves the parent's a little.
    EXPECT_NEAR(withChild.uniqueKb, alone.uniqueKb, blockKb / 4);
    EXPECT_NEAR(withChild.anonymousKb, alone.anonymousKb, blockKb / 4);
    // The parent, outside the child's tree, holds the block too.
    EXPECT_LT(childsOwn.uniqueKb, blockKb / 4);
}

}  // namespace
}  // namespace tesmira::test
