#include "macro_fault_text.h"

#include <unicorn/unicorn.h>

#include <cstdio>

namespace {

// The emulator's numbers of the processor's exceptions.
enum Exception : std::uint32_t {
    ReadAddressError = 12,
    WriteAddressError = 13,
    DebugBreakpoint = 16,
    Break = 18,
    CoprocessorUnusable = 19,
    ReservedInstruction = 20,
    Overflow = 21,
    Trap = 22,
    TlbRead = 26,
    TlbWrite = 27,
};

// The code the compiler gives the trap or break that guards a division.
constexpr std::uint32_t DivideByZeroCode = 7;

// A load or store: its opcode says which, its base register and offset the address.
struct Access {
    bool load = false;
    bool store = false;
    std::uint32_t address = 0;
};

Access Decode(std::uint32_t word, const std::function<std::uint32_t(unsigned)>& registerValue) {
    Access access;
    const std::uint32_t opcode = word >> 26;
    access.load = (opcode >= 0x20 && opcode <= 0x26) || opcode == 0x30;   // lb .. lwr, ll
    access.store = (opcode >= 0x28 && opcode <= 0x2B) || opcode == 0x2E || opcode == 0x38;  // sb .. sw, swr, sc
    if (access.load || access.store) {
        const auto offset = static_cast<std::int16_t>(word & 0xFFFF);
        access.address = registerValue((word >> 21) & 31) + static_cast<std::uint32_t>(static_cast<std::int32_t>(offset));
    }
    return access;
}

std::string TrapText(std::uint32_t code, const char* otherwise) {
    return code == DivideByZeroCode ? "integer divide by zero" : otherwise;
}

}  // namespace

std::string WordText(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string InstructionFaultText(std::uint32_t instruction, const std::string& what) {
    return "Macro fault at " + WordText(instruction) + ": " + what + "\n";
}

std::string MemoryFaultText(int accessType, std::uint32_t address, std::uint32_t instruction) {
    switch (accessType) {
        case UC_MEM_WRITE_UNMAPPED:
            return InstructionFaultText(instruction, "write to " + WordText(address) + " outside its memory");
        case UC_MEM_WRITE_PROT:
            return InstructionFaultText(instruction, "write to " + WordText(address) + " in its program memory");
        case UC_MEM_FETCH_UNMAPPED:
            return InstructionFaultText(instruction, "jump to " + WordText(address) + " outside its program memory");
        case UC_MEM_FETCH_PROT:
            return InstructionFaultText(instruction, "jump to " + WordText(address) + " in its data memory");
        default:
            return InstructionFaultText(instruction, "read of " + WordText(address) + " outside its memory");
    }
}

std::string ExceptionFaultText(std::uint32_t exception, std::uint32_t instruction, std::uint32_t word,
                               const std::function<std::uint32_t(unsigned)>& registerValue) {
    const Access access = Decode(word, registerValue);
    switch (exception) {
        case ReadAddressError:
        case WriteAddressError:
            if (access.load) return InstructionFaultText(instruction, "unaligned read of " + WordText(access.address));
            if (access.store) return InstructionFaultText(instruction, "unaligned write to " + WordText(access.address));
            return InstructionFaultText(instruction, "address error");
        case TlbRead:
        case TlbWrite:
            if (access.load) return InstructionFaultText(instruction, "read of " + WordText(access.address) + " outside its memory");
            if (access.store) return InstructionFaultText(instruction, "write to " + WordText(access.address) + " outside its memory");
            return InstructionFaultText(instruction, "jump outside its program memory");
        case Break:
            return InstructionFaultText(instruction, TrapText((word >> 16) & 0x3FF, "break instruction"));
        case Trap:
            return InstructionFaultText(instruction, TrapText((word >> 6) & 0x3FF, "trap instruction"));
        case Overflow:
            return InstructionFaultText(instruction, "integer overflow");
        case DebugBreakpoint:
            return InstructionFaultText(instruction, "debug breakpoint");
        case ReservedInstruction:
        case CoprocessorUnusable:
            return InstructionFaultText(instruction, "invalid instruction " + WordText(word));
        default:
            return InstructionFaultText(instruction, "processor exception " + std::to_string(exception));
    }
}
