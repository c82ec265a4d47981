#pragma once

#include <sys/types.h>

namespace tesmira::test {

// This process's resident memory in kB, from /proc; -1 where it cannot be read.
long residentKilobytes();

// What a process and every process descended from it hold, summed: the
// browser engine keeps its pages in processes of their own, and only the
// pages' share counts against the program.
struct TreeMemory {
    // Resident and in no other process (private clean and dirty). A
    // library's pages count here only while no other process maps them:
    // other programs running the browser engine lower it; `anonymousKb`
    // does not move with them.
    long uniqueKb = 0;
    long anonymousKb = 0;  // resident and backed by no file
    int processes = 0;
};
TreeMemory processTreeMemory(pid_t root);

// The processor time, user and system, that a process and its descendants
// have used, those that ended and were reaped by their parents included.
double processTreeCpuSeconds(pid_t root);

}  // namespace tesmira::test
