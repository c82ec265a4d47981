#include "settings/ini_text.h"

#include <algorithm>

#include "text/gbk_conversion.h"

namespace tesmira {
namespace {

bool isLeadByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x81 && byte <= 0xFE;
}

// The length of the character at `at`: a lead byte takes the byte after it,
// whatever that byte is, as the Windows functions' character stepping does.
std::size_t characterLength(std::string_view text, std::size_t at) {
    return startsDoubleByteCharacter(text, at) ? 2 : 1;
}

// Where the single-byte character `c` first stands as a whole character.
std::size_t findCharacter(std::string_view text, char c) {
    for (std::size_t at = 0; at < text.size(); at += characterLength(text, at)) {
        if (text[at] == c && characterLength(text, at) == 1)
            return at;
    }
    return std::string_view::npos;
}

// Where the single-byte character `c` last stands as a whole character.
std::size_t findLastCharacter(std::string_view text, char c) {
    std::size_t found = std::string_view::npos;
    for (std::size_t at = 0; at < text.size(); at += characterLength(text, at)) {
        if (text[at] == c && characterLength(text, at) == 1)
            found = at;
    }
    return found;
}

// Where the text's last character starts.
std::size_t lastCharacter(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < text.size(); at += characterLength(text, at))
        last = at;
    return last;
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

char foldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct Line {
    std::size_t start = 0, end = 0;  // the line's text, without its line break
    std::size_t next = 0;            // where the next line starts
    // What the line holds: a section header with its name, or an entry.
    bool isHeader = false;
    std::string_view name;  // of the section, or the entry's key
    // For an entry: just after its "=", or none for a key alone on its line.
    std::optional<std::size_t> valueStart;
    std::size_t nameEnd = 0;  // for an entry: just after its key
    std::string_view value;   // for an entry, trimmed
};

Line readLine(std::string_view text, std::size_t start) {
    Line line;
    line.start = start;
    line.end = text.find_first_of("\r\n", start);
    if (line.end == std::string_view::npos)
        line.end = text.size();
    line.next = line.end;
    if (line.next < text.size())
        line.next += text.compare(line.next, 2, "\r\n") == 0 ? 2 : 1;

    const std::string_view content = text.substr(start, line.end - start);
    const std::string_view body = trimmed(content);
    if (!body.empty() && body.front() == '[') {
        // The Windows functions end the name at the line's last "]", so a
        // header such as [abc]x] names the section abc]x.
        const std::size_t close = findLastCharacter(body.substr(1), ']');
        if (close != std::string_view::npos) {
            line.isHeader = true;
            line.name = trimmed(body.substr(1, close));
        }
        return line;
    }
    const std::size_t equals = findCharacter(content, '=');
    line.name = trimmed(equals == std::string_view::npos ? content : content.substr(0, equals));
    if (!line.name.empty())
        line.nameEnd = static_cast<std::size_t>(line.name.data() + line.name.size() - text.data());
    // A line with no "=" is a key with an empty value, as the Windows
    // functions read it.
    if (equals != std::string_view::npos) {
        line.valueStart = start + equals + 1;
        line.value = trimmed(content.substr(equals + 1));
    }
    return line;
}

// The value as the Windows functions hand it back: one pair of the same
// quote around it, the last one a whole character, is no part of it.
std::string_view unquoted(std::string_view value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') ||
        value.back() != value.front() || lastCharacter(value) != value.size() - 1)
        return value;
    return value.substr(1, value.size() - 2);
}

std::vector<Line> readLines(std::string_view text) {
    std::vector<Line> lines;
    for (std::size_t at = 0; at < text.size();) {
        lines.push_back(readLine(text, at));
        at = lines.back().next;
    }
    return lines;
}

// The lines of the first section named `section`: from its header to the
// next header; none when there is no such section.
std::optional<std::pair<std::size_t, std::size_t>> sectionLines(const std::vector<Line>& lines,
                                                                std::string_view section) {
    for (std::size_t header = 0; header < lines.size(); ++header) {
        if (!lines[header].isHeader || !sameIniName(lines[header].name, section))
            continue;
        std::size_t end = header + 1;
        while (end < lines.size() && !lines[end].isHeader)
            ++end;
        return std::pair{header, end};
    }
    return std::nullopt;
}

const Line* entryLine(const std::vector<Line>& lines, std::pair<std::size_t, std::size_t> range,
                      std::string_view key) {
    for (std::size_t i = range.first + 1; i < range.second; ++i) {
        if (!lines[i].isHeader && !lines[i].name.empty() && sameIniName(lines[i].name, key))
            return &lines[i];
    }
    return nullptr;
}

std::string_view lineBreakOf(std::string_view text) {
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos || text.compare(at, 2, "\r\n") == 0)
        return "\r\n";
    return text.substr(at, 1);
}

}  // namespace

bool isValidIniName(std::string_view name) {
    if (trimmed(name).empty() || name.find_first_of(std::string_view("\r\n\0", 3)) != name.npos)
        return false;
    for (std::size_t at = 0; at < name.size(); at += characterLength(name, at)) {
        const bool single = characterLength(name, at) == 1;
        // A lead byte at the very end would take the "]" or "=" after it.
        if (single && (name[at] == '[' || name[at] == ']' || isLeadByte(name[at])))
            return false;
    }
    return true;
}

bool sameIniName(std::string_view a, std::string_view b) {
    a = trimmed(a);
    b = trimmed(b);
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const std::size_t length = characterLength(a, i);
        if (length != characterLength(b, j))
            return false;
        if (length == 1 ? foldAscii(a[i]) != foldAscii(b[j]) : a.compare(i, 2, b, j, 2) != 0)
            return false;
        i += length;
        j += length;
    }
    return i == a.size() && j == b.size();
}

std::optional<std::string> iniValue(std::string_view text, std::string_view section,
                                    std::string_view key) {
    const std::vector<Line> lines = readLines(text);
    const auto range = sectionLines(lines, section);
    if (!range)
        return std::nullopt;
    const Line* entry = entryLine(lines, *range, key);
    return entry ? std::optional<std::string>(unquoted(entry->value)) : std::nullopt;
}

std::vector<std::string> iniSectionNames(std::string_view text) {
    std::vector<std::string> names;
    for (const Line& line : readLines(text)) {
        if (line.isHeader && std::none_of(names.begin(), names.end(), [&](const std::string& n) {
                return sameIniName(n, line.name);
            }))
            names.emplace_back(line.name);
    }
    return names;
}

std::string withIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
    const IniEdit edit = iniValueEdit(text, section, key, value);
    return std::string(text).replace(edit.from, edit.to - edit.from, edit.replacement);
}

IniEdit iniValueEdit(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value) {
    const std::string lineBreak(lineBreakOf(text));
    const std::vector<Line> lines = readLines(text);
    const auto range = sectionLines(lines, section);
    if (!range) {
        IniEdit edit{text.size(), text.size(), {}};
        if (!text.empty() && text.back() != '\n' && text.back() != '\r')
            edit.replacement += lineBreak;
        edit.replacement += "[" + std::string(trimmed(section)) + "]" + lineBreak;
        edit.replacement += std::string(trimmed(key)) + "=" + std::string(value) + lineBreak;
        return edit;
    }
    if (const Line* entry = entryLine(lines, *range, key)) {
        if (entry->valueStart)
            return {*entry->valueStart, entry->end, std::string(value)};
        // The key alone on its line: it becomes key=value where it stands.
        return {entry->nameEnd, entry->end, "=" + std::string(value)};
    }
    // After the section's last line with something on it, so that the blank
    // lines before the next section stay where they are.
    std::size_t last = range->first;
    for (std::size_t i = range->first + 1; i < range->second; ++i) {
        if (!trimmed(text.substr(lines[i].start, lines[i].end - lines[i].start)).empty())
            last = i;
    }
    const Line& after = lines[last];
    std::string entry = std::string(trimmed(key)) + "=" + std::string(value) + lineBreak;
    if (after.next == after.end)  // the file's last line, without a line break
        entry.insert(0, lineBreak);
    return {after.next, after.next, std::move(entry)};
}

}  // namespace tesmira
