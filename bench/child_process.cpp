/*
 * Starts the benchmark binary again as a child with its standard output on a pipe, reads that
 * output line by line until a marker line, EOF or a deadline, and picks named numbers out of the
 * lines. The driver calls `spawnSelf`, then `linesOf`, then `finish`, which also closes the read
 * end; `say` is the child's side of the pipe.
 */
#include "child_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

// Passed to posix_spawn so that the child inherits this process's environment.
extern char** environ;

namespace tesmira::bench {

Child spawnSelf(const char* self, std::vector<std::string> arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // The child's argv is `self`, "--child", then the caller's arguments. The strings stay in
    // `arguments`, so the `data()` pointers remain valid through the spawn.
    arguments.insert(arguments.begin(), {self, "--child"});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, self, &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that a read returns EOF once the child's copy closes.
    close(pipeEnds[1]);
    child.output = pipeEnds[0];
    return child;
}

std::vector<std::string> linesOf(Child& child, const std::string& until, int seconds) {
    std::vector<std::string> lines;
    std::string pending;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        pollfd waiting{child.output, POLLIN, 0};
        // The 100 ms timeout rechecks the deadline at least that often; a timeout or error just
        // loops.
        if (poll(&waiting, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(child.output, buffer, sizeof buffer);
        // EOF or a read error ends the wait; any text after the last newline is dropped.
        if (got <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
            if (lines.back() == until)
                return lines;
        }
    }
    return lines;
}

void finish(Child& child) {
    kill(child.pid, SIGTERM);
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.output);
}

long valueOf(const std::vector<std::string>& lines, const std::string& name) {
    for (const std::string& line : lines)
        if (line.rfind(name + " ", 0) == 0)
            return std::atol(line.c_str() + name.size() + 1);
    return -1;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed at once so the driver's poll sees each line as it is printed.
    std::fflush(stdout);
}

}  // namespace tesmira::bench
