#pragma once
// The SHA-256 digest, by the system's own cryptography: nettle on POSIX,
// CNG (bcrypt) on Windows.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// The digest of size bytes from data, as 64 lower-case hex digits; empty
// when the system cannot hash.
std::string Sha256Hex(const std::uint8_t* data, std::size_t size);

}  // namespace platform
