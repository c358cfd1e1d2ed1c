#pragma once
// What a controller holds, told by its stored image read back: the SHA-256
// of the file that was downloaded (the bytes an upload gives back) and
// whether a C source comes with it. Nothing is written anywhere.

#include <optional>
#include <string>

#include "link/controller_connection.h"
#include "transfer/controller_status.h"

struct StoredImageDigest {
    std::optional<std::string> sha256;  // none: no macro is stored
    std::optional<bool> cSource;        // none: no macro is stored
};

// Reads the stored image back and digests it into digest. Not done, with the
// reason, when the image cannot be read back whole or is damaged.
Outcome DigestStoredImage(const ControllerConnection& connection, const ControllerStatus& status,
                          StoredImageDigest& digest);
