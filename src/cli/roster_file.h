#pragma once
// A roster: the file that lists the controllers a fleet command should
// find, one address or serial number a line.

#include <string>
#include <vector>

#include "cli/reporter.h"

// Appends every entry of the file to entries; false, with the failure, when
// the file cannot be read (a file error) or a line is neither an address nor
// a serial number (a usage error naming the file and the line). '#' starts a
// comment; blank lines are ignored.
bool ReadRoster(const std::string& path, std::vector<std::string>& entries, Failure& failure);
