/*
 * Opens a workbook's zip with libarchive, keeps every entry's bytes in memory under its path, and
 * answers the tests' questions with plain string searches over that XML rather than an XML parser.
 * `read` must come first: it loads the parts and fills the sheet names and the shared strings,
 * which `sheet` then uses to turn "s" cells into text. The helpers cut elements out as string
 * views into the stored parts, while attribute values and contents come back decoded as owned
 * strings.
 */
#include "support/workbook_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <string_view>

namespace tesmira::test {
namespace {

// One pass from left to right: at each position the five named entities are tried, a match adds
// its character and skips past it, and anything else is copied one byte. The output is never
// scanned again, so "&amp;lt;" becomes "&lt;" and not "<"; numeric references such as "&#10;" pass
// through unchanged.
std::string decodeEntities(std::string_view text) {
    static const std::pair<std::string_view, char> entities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (const auto& [entity, character] : entities) {
            if (text.substr(at, entity.size()) == entity) {
                out += character;
                at += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[at++];
    }
    return out;
}

// The elements named `name` in `xml`, each whole, from "<name" to its end.
std::vector<std::string_view> elements(std::string_view xml, std::string_view name) {
    std::vector<std::string_view> found;
    const std::string open = "<" + std::string(name);
    const std::string close = "</" + std::string(name) + ">";
    for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at)) {
        // The character after "<name" must end the name, or the match is a longer one: looking for
        // "c" also finds "<col" and "<cols", whose next character is 'o'. Past the end of the text
        // it counts as '>'.
        const char next = at + open.size() < xml.size() ? xml[at + open.size()] : '>';
        if (next != ' ' && next != '>' && next != '/') {
            at += open.size();
            continue;  // a longer name that starts alike
        }
        const std::size_t tagEnd = xml.find('>', at);
        // A self-closing tag such as <c r="A1"/> ends just after its '>'; any other element ends
        // after the first "</name>" that follows its opening tag.
        const std::size_t end =
            xml[tagEnd - 1] == '/' ? tagEnd + 1 : xml.find(close, tagEnd) + close.size();
        found.push_back(xml.substr(at, end - at));
        at = end;
    }
    return found;
}

// An attribute of the element's opening tag; empty when it has none.
std::string attribute(std::string_view element, std::string_view name) {
    const std::string_view tag = element.substr(0, element.find('>'));
    // The leading space and the `="` make the key whole: looking for "r" does not match ` ref="`.
    // Only the opening tag is searched, so a child's attributes never answer.
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos)
        return {};
    const std::size_t start = at + key.size();
    return decodeEntities(tag.substr(start, tag.find('"', start) - start));
}

// What the element holds between its tags, entities decoded.
std::string content(std::string_view element) {
    const std::size_t start = element.find('>') + 1;
    const std::size_t end = element.rfind("</");
    return start > end ? std::string() : decodeEntities(element.substr(start, end - start));
}

// The texts of the element's <t> runs, one after another.
std::string runsText(std::string_view element) {
    std::string text;
    // A string split into several rich-text runs reads as one; a <t xml:space="preserve"> run is
    // found too, since a space follows its name.
    for (const std::string_view run : elements(element, "t"))
        text += content(run);
    return text;
}

}  // namespace

std::optional<WorkbookReading> WorkbookReading::read(const std::filesystem::path& file) {
    std::unique_ptr<archive, int (*)(archive*)> zip(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(zip.get());
    if (archive_read_open_filename(zip.get(), file.c_str(), 1 << 16) != ARCHIVE_OK)
        return std::nullopt;
    WorkbookReading reading;
    archive_entry* entry = nullptr;
    // Each entry is read whole and kept under its path; a failed data read in any entry makes the
    // whole reading none, not a partial one.
    while (archive_read_next_header(zip.get(), &entry) == ARCHIVE_OK) {
        std::string data;
        char block[1 << 16];
        la_ssize_t read = 0;
        while ((read = archive_read_data(zip.get(), block, sizeof block)) > 0)
            data.append(block, static_cast<std::size_t>(read));
        if (read < 0)
            return std::nullopt;
        reading.parts_[archive_entry_pathname(entry)] = std::move(data);
    }
    const auto workbook = reading.parts_.find("xl/workbook.xml");
    if (workbook == reading.parts_.end())
        return std::nullopt;
    for (const std::string_view sheet : elements(workbook->second, "sheet"))
        reading.sheetNames_.push_back(attribute(sheet, "name"));
    if (const auto shared = reading.parts_.find("xl/sharedStrings.xml");
        shared != reading.parts_.end()) {
        for (const std::string_view item : elements(shared->second, "si"))
            reading.sharedStrings_.push_back(runsText(item));
    }
    return reading;
}

WorkbookSheet WorkbookReading::sheet(int number) const {
    WorkbookSheet sheet;
    const auto part = parts_.find("xl/worksheets/sheet" + std::to_string(number) + ".xml");
    if (part == parts_.end())
        return sheet;
    const std::string_view xml = part->second;
    sheet.rows = static_cast<int>(elements(xml, "row").size());
    for (const std::string_view c : elements(xml, "c")) {
        WorkbookCell cell;
        cell.type = attribute(c, "t");
        const std::string style = attribute(c, "s");
        cell.style = style.empty() ? 0 : std::stoi(style);
        cell.formula = !elements(c, "f").empty();
        const auto values = elements(c, "v");
        const std::string value = values.empty() ? std::string() : content(values.front());
        // An "s" cell's <v> holds an index, "3" for the fourth shared string; stoul throws on an
        // empty value and at() on an index past the list. Other types keep the <v> text as it
        // stands.
        if (cell.type == "inlineStr")
            cell.value = runsText(c);
        else if (cell.type == "s")
            cell.value = sharedStrings_.at(std::stoul(value));
        else
            cell.value = value;
        sheet.cells[attribute(c, "r")] = cell;
    }
    for (const std::string_view col : elements(xml, "col")) {
        // One <col> covers columns min to max: min="2" max="4" width="12.5" gives columns 2, 3 and
        // 4 that width.
        const int last = std::stoi(attribute(col, "max"));
        for (int column = std::stoi(attribute(col, "min")); column <= last; ++column)
            sheet.widths[column] = std::stod(attribute(col, "width"));
    }
    for (const std::string_view pane : elements(xml, "pane"))
        if (attribute(pane, "state") == "frozen")
            sheet.frozenPane = attribute(pane, "topLeftCell");
    for (const std::string_view filter : elements(xml, "autoFilter"))
        sheet.autoFilter = attribute(filter, "ref");
    return sheet;
}

std::string WorkbookReading::numberFormat(int style) const {
    const auto styles = parts_.find("xl/styles.xml");
    if (styles == parts_.end())
        return "0";
    // Only the first <cellXfs> is used, so the <xf> elements of <cellStyleXfs>, which share the
    // name, never shift the index.
    const auto cellFormats = elements(styles->second, "cellXfs");
    const auto formats =
        cellFormats.empty() ? std::vector<std::string_view>{} : elements(cellFormats[0], "xf");
    if (style < 0 || static_cast<std::size_t>(style) >= formats.size())
        return "0";
    const std::string id = attribute(formats[style], "numFmtId");
    for (const std::string_view format : elements(styles->second, "numFmt"))
        if (attribute(format, "numFmtId") == id)
            return attribute(format, "formatCode");
    // With no custom <numFmt> of that id, the id itself is returned, the number of a built-in
    // format; an xf without numFmtId gives "0".
    return id.empty() ? "0" : id;
}

}  // namespace tesmira::test
