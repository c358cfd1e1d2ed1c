#pragma once
// The controller protocol's constants: every datagram starts with the magic
// word and a message type; replies add the acknowledgement or refusal flag.

#include <cstddef>
#include <cstdint>

constexpr std::uint32_t PacketMagic = 0xAA4321BBu;
constexpr std::uint16_t DevicePort = 62095;
constexpr std::uint32_t AckFlag = 0x40000000u;
constexpr std::uint32_t NackFlag = 0x60000000u;

enum MessageType : std::uint32_t {
    Discover = 0x9091,
    StatusQuery = 0x70D4,
    DeviceText = 0x70DE,
    StartMacro = 0x70CA,
    StopMacro = 0x70B6,
    SetAutorun = 0x70A2,
    MemSpecs = 0xB18C,
    DownloadStart = 0x9095,
    DownloadBlock = 0x9097,
    DownloadEnd = 0x9099,
    ReadBlock = 0x909C,
};

// Sizes of the fixed datagrams.
constexpr std::size_t ShortMessageSize = 12;    // magic, type, value
constexpr std::size_t RequestRecordSize = 32;   // requests with a small payload
constexpr std::size_t BlockMessageSize = 528;   // 16-byte head and 256 words
constexpr std::size_t BlockWords = 256;

// The kind of macro a DownloadStart announces: a C macro is machine code the
// controller runs; an image without the C macro signature counts as BASIC.
constexpr std::uint32_t CMacroKind = 0x0424200A;
constexpr std::uint32_t BasicMacroKind = 0x04242009;
// What a C macro's companion code leaves in every compiled image.
constexpr char CMacroSignature[] = "ZARVO+_+_+MACRO";
