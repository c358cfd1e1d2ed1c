#pragma once
// The memory windows of the controllers met so far, kept in the data folder
// under each controller's serial number, so that a macro can be built for a
// controller that is not at hand (a CI job, an office without hardware).

#include <optional>
#include <string>

#include <wx/string.h>

#include "macro_build/mem_specs.h"

// Keeps an accepted reply under the serial number (letters in any case; an
// empty or malformed one keeps it as the last reply only). Empty when kept;
// otherwise what could not be written, and why (a full disk leaves no
// half-written file behind).
wxString KeepMemSpecs(const std::string& serialNumber, const MemSpecsReply& reply);

// The reply kept for the serial number, or the last one kept of any
// controller; nothing when none is (or the file is damaged).
std::optional<MemSpecsReply> KeptMemSpecs(const std::string& serialNumber);
std::optional<MemSpecsReply> LastKeptMemSpecs();
