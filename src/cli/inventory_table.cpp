/*
 * Builds the heading line and the controller lines of the inventory from one list of column
 * descriptions, so that both keep the same order and widths. ColumnsOf makes that list anew for
 * each line, and Line walks it, asking a callback for the text of each cell: the heading for
 * InventoryHeadings, the row's value for InventoryLine. The checksum flag decides whether the last
 * two columns exist, so the headings and the rows under them must be asked for with the same flag.
 */
#include "cli/inventory_table.h"

#include <functional>

namespace {

// What a cell shows where the controller told nothing.
const std::string None = "-";

std::string YesNo(bool flag) { return flag ? "yes" : "no"; }
std::string Or(const std::string& text) { return text.empty() ? None : text; }

struct Column {
    const char* heading;
    std::size_t width;  // of the widest value it can hold, or of its heading
    bool numeric;       // aligned to the right
    std::function<std::string(const StatusRow&)> cell;
};

std::vector<Column> ColumnsOf(bool checksum) {
    std::vector<Column> columns = {
        {"ADDRESS", 15, false, [](const StatusRow& row) { return row.target.address; }},
        {"ADAPTER", 15, false, [](const StatusRow& row) { return row.target.adapter; }},
        {"SERIAL", 8, false, [](const StatusRow& row) { return Or(row.target.serial); }},
        {"HARDWARE", 8, false, [](const StatusRow& row) { return Or(row.target.hardware); }},
        {"MACRO BYTES", 11, true, [](const StatusRow& row) { return std::to_string(MacroBytes(row.status)); }},
        {"MACRO TIME (UTC)", 19, false,
         [](const StatusRow& row) { return MacroTimeUtc(row.status, "%Y-%m-%d %H:%M:%S").value_or(None); }},
        {"ENABLED", 7, false, [](const StatusRow& row) { return YesNo(row.status.macroEnabled); }},
        {"AUTORUN", 7, false, [](const StatusRow& row) { return YesNo(row.status.macroAutorun); }},
        {"RUNNING", 7, false, [](const StatusRow& row) { return YesNo(row.status.macroRunning); }},
    };
    if (checksum) {
        columns.push_back({"C SOURCE", 8, false, [](const StatusRow& row) {
                               // Both the digest and its C source flag can be absent; either way
                               // the cell shows "-", which keeps "not known" apart from "no".
                               const std::optional<bool> source = row.digest ? row.digest->cSource : std::nullopt;
                               return source ? YesNo(*source) : None;
                           }});
        columns.push_back({"IMAGE SHA-256", 64, false, [](const StatusRow& row) {
                               return (row.digest ? row.digest->sha256 : std::nullopt).value_or(None);
                           }});
    }
    return columns;
}

// The cells side by side, each padded to its column; the last one is not,
// so that no line ends in blanks.
std::string Line(const std::vector<Column>& columns, const std::function<std::string(const Column&)>& cell) {
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        const std::string text = cell(column);
        // The sizes are unsigned, so the comparison must come before the subtraction: a text of 17
        // characters in a column of 15 would otherwise wrap round to a huge pad. Such a text is
        // printed whole and pushes the rest of its line to the right.
        const std::string pad(text.size() < column.width ? column.width - text.size() : 0, ' ');
        const bool last = i + 1 == columns.size();
        // Two blanks part the columns. A count of "1234" under MACRO BYTES, 11 wide, gets seven
        // blanks in front, while a serial number of six characters gets two behind it.
        line += (i == 0 ? "" : "  ") + (column.numeric ? pad + text : last ? text : text + pad);
    }
    return line;
}

}  // namespace

std::string InventoryHeadings(bool checksum) {
    return Line(ColumnsOf(checksum), [](const Column& column) { return std::string(column.heading); });
}

std::string InventoryLine(const StatusRow& row, bool checksum) {
    return Line(ColumnsOf(checksum), [&row](const Column& column) { return column.cell(row); });
}
