#pragma once
// The desktop benchmarks measure each case in a process of its own: the
// driver starts itself again with "--child" and reads the lines the child
// prints.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tesmira::bench {

struct Child {
    pid_t pid = -1;
    int output = -1;
};

// Starts `self --child arguments...` with its standard output to a pipe.
Child spawnSelf(const char* self, std::vector<std::string> arguments);

// The child's lines until it ends (or `until` is seen, or the time is up).
std::vector<std::string> linesOf(Child& child, const std::string& until, int seconds);

// Ends the child and waits for it.
void finish(Child& child);

// The number after "name " on the first line that starts so; -1 when none.
long valueOf(const std::vector<std::string>& lines, const std::string& name);

// A line to the driver, at once.
void say(const std::string& line);

}  // namespace tesmira::bench
