#pragma once
// The simulated controller's flash: the stored macro kept in a file, so it
// survives a restart as a real controller's macro survives a power cycle.

#include <string>

#include "controller_simulator.h"

// The macro stored in the file; an empty macro when there is no file or it
// is not a flash file.
StoredMacro ReadFlashFile(const std::string& path);

// Replaces the file's content with the macro; false with a reason in error.
bool WriteFlashFile(const std::string& path, const StoredMacro& macro, std::string& error);
