#pragma once
// Reads back a workbook the program wrote, with nothing of the library that
// wrote it: libarchive opens the zip, and a few string searches read the
// parts of its XML the tests look at (cells, shared strings, sheet names,
// number formats, frozen panes, autofilters, column widths).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tesmira::test {

struct WorkbookCell {
    std::string type;      // the cell's t attribute: "inlineStr", "s", "str", or empty for a number
    int style = 0;         // its s attribute: an index into the styles' cellXfs
    std::string value;     // the text, an inline one or the shared string it names; or the number
    bool formula = false;  // it holds an <f> element
};

struct WorkbookSheet {
    std::map<std::string, WorkbookCell> cells;  // by reference, "A1"
    std::map<int, double> widths;               // column (1 for A) to width
    std::string frozenPane;                     // the pane's topLeftCell when frozen, else empty
    std::string autoFilter;                     // its ref, "A1:I3", or empty
    int rows = 0;                               // <row> elements
};

class WorkbookReading {
public:
    // None when the file is no zip, or lacks xl/workbook.xml.
    static std::optional<WorkbookReading> read(const std::filesystem::path& file);

    const std::map<std::string, std::string>& parts() const { return parts_; }
    const std::vector<std::string>& sheetNames() const { return sheetNames_; }
    // Sheet `number`, from 1, as xl/worksheets/sheetN.xml holds it.
    WorkbookSheet sheet(int number) const;
    // The number format a cell style gives, its code ("yyyy-mm-dd") or a
    // built-in's number ("14"); "0" for none.
    std::string numberFormat(int style) const;

private:
    std::map<std::string, std::string> parts_;
    std::vector<std::string> sheetNames_;
    std::vector<std::string> sharedStrings_;
};

}  // namespace tesmira::test
