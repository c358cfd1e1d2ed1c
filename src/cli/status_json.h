#pragma once
// A controller's status as zarvo prints it under --json.

#include <string>

#include "cli/json_object.h"
#include "controller/zarvo.h"

// "registers" and "floats".
JsonObject DebugValuesJson(const Zarvo& controller);
// "device", the flags, "macro_bytes", "macro_time" (seconds since 1970 UTC),
// "macro_time_utc", "registers" and "floats".
JsonObject StatusJson(const Zarvo& controller, const std::string& device);
