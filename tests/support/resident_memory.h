#pragma once

#include <sys/types.h>

namespace tesmira::test {

// This process's resident memory in kB, from /proc; -1 where it cannot be read.
long residentKilobytes();

// What a process and every process descended from it hold: the browser
// engine keeps its pages in processes of their own, and only the pages'
// share counts against the program.
struct TreeMemory {
    // Resident pages that no process outside the tree maps, each counted
    // once however many of the tree's processes map it: what ending the tree
    // gives back. A library's pages count here only while no other program
    // maps them: another program running the browser engine lowers it;
    // `anonymousKb` does not move with it.
    long uniqueKb = 0;
    long anonymousKb = 0;  // those of them backed by no file
    int processes = 0;
    // The pages were told apart by their physical frames, which takes root
    // (CAP_SYS_ADMIN). Without it each process's private pages are summed:
    // a page the processes share then counts nowhere, and a process that
    // ends moves its libraries' pages into the others' sums.
    bool byFrame = false;
};
TreeMemory processTreeMemory(pid_t root);

// The processor time, user and system, that a process and its descendants
// have used, those that ended and were reaped by their parents included.
double processTreeCpuSeconds(pid_t root);

}  // namespace tesmira::test
