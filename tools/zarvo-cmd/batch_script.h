#pragma once
// A batch script as zarvo-cmd reads it: its lines, checked as a whole before
// any of them runs, so that a script zarvo-cmd cannot run changes nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zarvo_cmd {

struct BatchScript {
    std::string name;                // the file name, for messages
    std::vector<std::string> lines;  // without line ends (LF or CR LF)
};

// False when the file cannot be read.
bool LoadBatchScript(const std::string& path, BatchScript& script);

// Checks the form of every line (variables stand in with a neutral value).
// False with "line N: ..." in error for the first line zarvo-cmd cannot run.
bool CheckBatchScript(const BatchScript& script, std::string& error);

// Where GOTO label continues, searching after line `from` to the end and then
// from the top, as the Windows interpreter does: the index of the label's line.
std::optional<std::size_t> FindLabel(const BatchScript& script, const std::string& label, std::size_t from);

}  // namespace zarvo_cmd
