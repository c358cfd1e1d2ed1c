#pragma once
// The texts the simulated controller sends when a macro faults: what went
// wrong, at which address, and the address of the instruction that did it.

#include <cstdint>
#include <functional>
#include <string>

// An address or instruction word as the texts write it: 0x and eight hexadecimal digits.
std::string WordText(std::uint32_t value);

// An access the memory windows do not allow; accessType is Unicorn's kind
// of access (read, write or fetch of unmapped or protected memory).
std::string MemoryFaultText(int accessType, std::uint32_t address, std::uint32_t instruction);

// A processor exception other than the system call: an invalid instruction,
// a trap, an address error. word is the instruction's code; registerValue
// gives a general register, to name the address a load or store used.
std::string ExceptionFaultText(std::uint32_t exception, std::uint32_t instruction, std::uint32_t word,
                               const std::function<std::uint32_t(unsigned)>& registerValue);

// A fault of the instruction at the address, in words.
std::string InstructionFaultText(std::uint32_t instruction, const std::string& what);
