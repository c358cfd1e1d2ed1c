#pragma once
// The inventory of a site as zarvo status prints it for people: one line per
// controller under a line of headings. Every column is as wide as its
// widest possible value, so that lines printed one by one stay aligned.

#include <string>
#include <vector>

#include "cli/status_json.h"

// The line of headings; with checksum, whether a C source comes with the
// stored macro and its SHA-256 too.
std::string InventoryHeadings(bool checksum);
// The controller's line, under those headings.
std::string InventoryLine(const StatusRow& row, bool checksum);
