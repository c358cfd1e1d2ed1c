#pragma once
// A controller's status as zarvo status gives it: who the controller is,
// what it holds and its flags and values, as a JSON object.

#include <optional>
#include <string>

#include "cli/device_target.h"
#include "controller/json_object.h"
#include "controller/zarvo.h"
#include "transfer/stored_image_digest.h"

// One controller's status, as its last status reply gave it.
struct StatusRow {
    DeviceTarget target;
    ControllerStatus status;
    std::optional<StoredImageDigest> digest;  // read back with --checksum
};

// "registers" and "floats".
JsonObject DebugValuesJson(const ControllerStatus& status);
// Every field, null where there is none: "device", "adapter", "serial",
// "hardware", the flags, "macro_bytes", "macro_time" (seconds since 1970
// UTC) and "macro_time_utc" (null when the controller tells no time),
// "image_sha256" and "c_source" (null without --checksum or without a
// stored macro), "registers" and "floats".
JsonObject StatusJson(const StatusRow& row);
// The stored macro's size in bytes.
unsigned MacroBytes(const ControllerStatus& status);
// "2027-01-04T00:12:03Z" in UTC, or in the format given; nothing when the controller tells no time.
std::optional<std::string> MacroTimeUtc(const ControllerStatus& status, const char* format = "%Y-%m-%dT%H:%M:%SZ");
