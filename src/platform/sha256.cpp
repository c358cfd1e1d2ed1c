#include "platform/sha256.h"

#include <array>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <nettle/sha2.h>
#endif

namespace platform {

namespace {

constexpr std::size_t DigestBytes = 32;
using Digest = std::array<std::uint8_t, DigestBytes>;

#ifdef _WIN32
// CNG takes the bytes in pieces of at most what a ULONG counts.
std::optional<Digest> DigestOf(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t MaxPiece = 0x40000000;
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return std::nullopt;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool hashed = BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0;
    Digest digest{};
    if (hashed) {
        for (std::size_t done = 0; hashed && done < size;) {
            const ULONG piece = static_cast<ULONG>(size - done < MaxPiece ? size - done : MaxPiece);
            hashed = BCryptHashData(hash, const_cast<PUCHAR>(data + done), piece, 0) == 0;
            done += piece;
        }
        hashed = hashed && BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0) == 0;
        BCryptDestroyHash(hash);
    }
    BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!hashed) return std::nullopt;
    return digest;
}
#else
std::optional<Digest> DigestOf(const std::uint8_t* data, std::size_t size) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, size, data);
    Digest digest;
    sha256_digest(&context, digest.size(), digest.data());
    return digest;
}
#endif

}  // namespace

std::string Sha256Hex(const std::uint8_t* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    const std::optional<Digest> digest = DigestOf(data, size);
    std::string text;
    if (!digest) return text;
    for (const std::uint8_t byte : *digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

}  // namespace platform
