#include "support/resident_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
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

// A file opened for reading with pread, closed when it goes.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0)
            close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    bool readAt(void* into, std::size_t size, off_t offset) const {
        return pread(fd_, into, size, offset) == static_cast<ssize_t>(size);
    }

private:
    int fd_;
};

struct AddressRange {
    std::uintptr_t first = 0, end = 0;
};

// The mappings of a process that have resident pages, from its smaps: the
// browser engine reserves gigabytes of address space it never touches.
std::vector<AddressRange> residentRanges(pid_t pid) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::vector<AddressRange> ranges;
    AddressRange current;
    for (std::string line; std::getline(smaps, line);) {
        if (line.rfind("Rss:", 0) == 0) {
            if (std::atol(line.c_str() + 4) > 0)
                ranges.push_back(current);
            continue;
        }
        // A mapping's own line begins with its range, "start-end perms ...";
        // the lines of its fields begin with a name and a colon.
        const std::size_t dash = line.find('-');
        const std::size_t space = line.find(' ');
        if (dash == std::string::npos || space == std::string::npos || dash > space ||
            line.find(':') < space)
            continue;
        current.first = std::stoull(line.substr(0, dash), nullptr, 16);
        current.end = std::stoull(line.substr(dash + 1, space - dash - 1), nullptr, 16);
    }
    return ranges;
}

struct FrameUse {
    int mappings = 0;  // by the tree's processes
    bool anonymous = false;
};

struct TreeFrames {
    std::unordered_map<std::uint64_t, FrameUse> frames;
    int processes = 0;  // whose page maps could be opened
};

// Each resident page of the tree by its physical frame, from the processes'
// page maps; no frames where they cannot be read.
TreeFrames framesOf(const std::vector<pid_t>& tree) {
    constexpr std::uint64_t present = 1ULL << 63;
    constexpr std::uint64_t fileOrShared = 1ULL << 61;
    constexpr std::uint64_t frameBits = (1ULL << 55) - 1;
    const std::uintptr_t pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    TreeFrames found;
    std::vector<std::uint64_t> entries(4096);
    for (const pid_t pid : tree) {
        const ReadOnlyFile pagemap("/proc/" + std::to_string(pid) + "/pagemap");
        if (!pagemap.isOpen())
            continue;
        ++found.processes;
        for (const AddressRange& range : residentRanges(pid)) {
            for (std::uintptr_t page = range.first / pageSize; page < range.end / pageSize;) {
                const std::size_t count =
                    std::min<std::uintptr_t>(entries.size(), range.end / pageSize - page);
                if (!pagemap.readAt(entries.data(), count * sizeof(std::uint64_t),
                                    static_cast<off_t>(page * sizeof(std::uint64_t))))
                    break;
                for (std::size_t i = 0; i < count; ++i) {
                    // Without CAP_SYS_ADMIN the frame reads as 0.
                    if (!(entries[i] & present) || (entries[i] & frameBits) == 0)
                        continue;
                    FrameUse& use = found.frames[entries[i] & frameBits];
                    ++use.mappings;
                    use.anonymous = !(entries[i] & fileOrShared);
                }
                page += count;
            }
        }
    }
    return found;
}

// The private pages of each process, summed.
TreeMemory privatePagesOf(const std::vector<pid_t>& tree) {
    TreeMemory memory;
    for (const pid_t pid : tree) {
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

}  // namespace

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

TreeMemory processTreeMemory(pid_t root) {
    const std::vector<pid_t> tree = processTree(root);
    const TreeFrames found = framesOf(tree);
    const ReadOnlyFile mapCounts("/proc/kpagecount");
    if (found.frames.empty() || !mapCounts.isOpen())
        return privatePagesOf(tree);
    TreeMemory memory;
    memory.processes = found.processes;
    memory.byFrame = true;
    const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
    for (const auto& [frame, use] : found.frames) {
        // How many page tables map the frame, the tree's and everyone else's.
        std::uint64_t mappedTimes = 0;
        if (!mapCounts.readAt(&mappedTimes, sizeof mappedTimes,
                              static_cast<off_t>(frame * sizeof mappedTimes)) ||
            mappedTimes > static_cast<std::uint64_t>(use.mappings))
            continue;
        memory.uniqueKb += pageKb;
        if (use.anonymous)
            memory.anonymousKb += pageKb;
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
