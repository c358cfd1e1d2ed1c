#pragma once
// Lines appended to a file that several writers share (sessions of one
// program, other programs): each line lands whole after the ones before it,
// or not at all; never torn, never mixed with another writer's.

#include <string>

#include "platform/whole_file.h"

namespace platform {

// Appends the line (its newline included) to the file, which is made when
// missing. The writers take turns by a lock on the file, and the line goes
// in one write at the file's end; a write that could not take it all (a
// full disk) is taken back, and the outcome says why (Open, Write).
FileWriteOutcome AppendLine(const std::string& path, const std::string& line);

// Whether lines can be appended to the file: opens it for appending (making
// it when missing, empty) and closes it again.
FileWriteOutcome CheckAppendable(const std::string& path);

}  // namespace platform
