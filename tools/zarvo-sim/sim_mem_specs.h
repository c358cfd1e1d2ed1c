#pragma once
// The simulated controller's memory windows for a macro and its answer to a
// Mem Specs request.

#include <cstdint>
#include <string>
#include <vector>

struct MemSpecsSettings {
    std::uint32_t programOrigin = 0x9D014000;
    std::uint32_t programLength = 0x6000;
    std::uint32_t dataOrigin = 0xA0010000;
    std::uint32_t dataLength = 0x2000;
    std::uint32_t specVersion = 26;
    bool refuse = false;  // answer with the refusal flag, the record filled all the same
};

// The 80-byte reply: head, the four windows and the layout version.
std::vector<std::uint8_t> MemSpecsAnswer(const MemSpecsSettings& settings);

// The field a numeric command-line option sets (--program-origin, ...); null
// for any other option.
std::uint32_t* MemSpecsField(MemSpecsSettings& settings, const std::string& option);
// The options' lines of the usage text.
std::string MemSpecsUsage();
