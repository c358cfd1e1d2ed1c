#pragma once
// The simulated controller's processor, a little-endian MIPS32 M4K without
// an FPU, emulated by Unicorn: a C macro's image in its program memory
// window, its data memory window for data and stack, and the firmware's
// services, which the macro reaches through the system call instruction.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim_mem_specs.h"

struct uc_struct;

// One call of the macro to the firmware: the service number and two arguments.
struct FirmwareCall {
    std::uint32_t service = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

// How a run of the macro ended.
struct MacroEnd {
    enum class Kind { Returned, Interrupted, Fault };
    Kind kind = Kind::Returned;
    std::int32_t exitCode = 0;  // Returned: the value main returned
    std::string fault;          // Fault: what went wrong and where
};

class MacroMachine {
public:
    // Answers a call, on the thread that runs the macro; its value goes
    // back to the macro.
    using CallHandler = std::function<std::uint32_t(const FirmwareCall&)>;

    MacroMachine(const std::vector<std::uint8_t>& image, const MemSpecsSettings& windows, CallHandler handler);
    ~MacroMachine();
    MacroMachine(const MacroMachine&) = delete;
    MacroMachine& operator=(const MacroMachine&) = delete;

    // Runs the macro from the program origin until main returns, the macro
    // faults or Interrupt is called.
    MacroEnd Run();
    // Ends a run soon; from any thread. A run that starts later ends at once.
    void Interrupt();

    // For call handlers: the text at the address, up to its zero byte and
    // at most limit characters. A text that leaves the macro's memory ends
    // the run as a fault and gives false.
    bool ReadText(std::uint32_t address, std::size_t limit, std::string& text);
    // For call handlers: ends the run as a fault of the calling instruction.
    void RefuseCall(const std::string& what);

private:
    friend struct MachineHooks;
    bool Map(std::uint32_t origin, std::uint32_t length, std::uint32_t protection, const char* window);
    void Fail(std::string fault);

    uc_struct* engine_ = nullptr;
    CallHandler handler_;
    std::string setupFault_;  // the machine could not be set up
    std::string fault_;       // set by a hook when the macro faults
    std::uint32_t instruction_ = 0;  // address of the instruction running now
    std::atomic<bool> interrupted_{false};
    std::uint32_t entry_;
    std::uint32_t stackTop_;
};
