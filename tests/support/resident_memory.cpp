#include "support/resident_memory.h"

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tesmira::test {
namespace {

// The fields of /proc/PID/stat after the command's name, which may itself
// hold spaces and parentheses; empty for a process gone meanwhile.
std::vector<std::string> statFields(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(file, line);
    const std::size_t nameEnd = line.rfind(')');
    std::vector<std::string> fields;
    if (nameEnd == std::string::npos)
        return fields;
    std::istringstream rest(line.substr(nameEnd + 1));
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

// `root` and its descendants, as /proc shows them now.
std::vector<pid_t> processTree(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = std::atoi(name.c_str());
        const std::vector<std::string> fields = statFields(pid);
        if (fields.size() > 1)
            children.emplace(std::atoi(fields[1].c_str()), pid);  // state, then the parent
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto [first, last] = children.equal_range(tree[i]);
        for (auto child = first; child != last; ++child)
            tree.push_back(child->second);
    }
    return tree;
}

}  // namespace

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

TreeMemory processTreeMemory(pid_t root) {
    TreeMemory memory;
    for (const pid_t pid : processTree(root)) {
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        if (!rollup)
            continue;
        ++memory.processes;
        for (std::string line; std::getline(rollup, line);) {
            const auto valueAfter = [&line](const char* key) {
                return std::atol(line.c_str() + std::char_traits<char>::length(key));
            };
            if (line.rfind("Private_Clean:", 0) == 0)
                memory.uniqueKb += valueAfter("Private_Clean:");
            else if (line.rfind("Private_Dirty:", 0) == 0)
                memory.uniqueKb += valueAfter("Private_Dirty:");
            else if (line.rfind("Anonymous:", 0) == 0)
                memory.anonymousKb += valueAfter("Anonymous:");
        }
    }
    return memory;
}

double processTreeCpuSeconds(pid_t root) {
    // utime, stime, cutime and cstime are fields 14 to 17 of the line, 12 to
    // 15 after the name; cutime and cstime hold the reaped children's.
    double ticks = 0;
    for (const pid_t pid : processTree(root)) {
        const std::vector<std::string> fields = statFields(pid);
        if (fields.size() > 14)
            for (int i = 11; i <= 14; ++i)
                ticks += std::atof(fields[i].c_str());
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace tesmira::test
