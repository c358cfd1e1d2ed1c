#include "macro_machine.h"

#include <unicorn/unicorn.h>

#include <algorithm>

#include "macro_fault_text.h"

namespace {

// The firmware calls the macro with its return address in the boot flash,
// where no macro window lies; reaching it means main has returned.
constexpr std::uint32_t ReturnAddress = 0xBFC00000;
constexpr std::uint32_t PageSize = 0x1000;
// The exception the system call instruction raises.
constexpr std::uint32_t SystemCallException = 17;

std::uint32_t ReadRegister(uc_engine* engine, int reg) {
    std::uint64_t value = 0;  // wide enough whatever width the engine writes
    uc_reg_read(engine, reg, &value);
    return static_cast<std::uint32_t>(value);
}

void WriteRegister(uc_engine* engine, int reg, std::uint32_t value) {
    std::uint64_t wide = value;
    uc_reg_write(engine, reg, &wide);
}

// kseg0 and kseg1 (cached and uncached) reach physical memory through their
// low 29 bits; a controller's macro windows lie in one of them.
bool InDirectSegment(std::uint32_t address) { return address >= 0x80000000u && address < 0xC0000000u; }
std::uint64_t Physical(std::uint32_t address) { return address & 0x1FFFFFFFu; }

// Reads the macro's memory as the macro sees it, at a kseg0 or kseg1 address.
bool ReadMemory(uc_engine* engine, std::uint32_t address, void* bytes, std::size_t size) {
    return InDirectSegment(address) && uc_mem_read(engine, Physical(address), bytes, size) == UC_ERR_OK;
}

}  // namespace

// Unicorn calls back through plain functions; these hand each event to the machine.
struct MachineHooks {
    static void Instruction(uc_engine*, std::uint64_t address, std::uint32_t, void* machine) {
        static_cast<MacroMachine*>(machine)->instruction_ = static_cast<std::uint32_t>(address);
    }

    static void Exception(uc_engine* engine, std::uint32_t number, void* user) {
        auto* machine = static_cast<MacroMachine*>(user);
        if (number != SystemCallException) {
            std::uint32_t word = 0;
            ReadMemory(engine, machine->instruction_, &word, sizeof word);
            machine->Fail(ExceptionFaultText(number, machine->instruction_, word, [engine](unsigned reg) {
                return ReadRegister(engine, UC_MIPS_REG_0 + static_cast<int>(reg));
            }));
            return;
        }
        FirmwareCall call;
        call.service = ReadRegister(engine, UC_MIPS_REG_V0);
        call.first = ReadRegister(engine, UC_MIPS_REG_A0);
        call.second = ReadRegister(engine, UC_MIPS_REG_A1);
        WriteRegister(engine, UC_MIPS_REG_V0, machine->handler_(call));
        if (machine->interrupted_) uc_emu_stop(engine);
    }

    static bool BadAccess(uc_engine*, uc_mem_type type, std::uint64_t address, int, std::int64_t, void* user) {
        auto* machine = static_cast<MacroMachine*>(user);
        machine->Fail(MemoryFaultText(static_cast<int>(type), static_cast<std::uint32_t>(address), machine->instruction_));
        return false;
    }
};

MacroMachine::MacroMachine(const std::vector<std::uint8_t>& image, const MemSpecsSettings& windows, CallHandler handler)
    : handler_(std::move(handler)),
      entry_(windows.programOrigin),
      stackTop_((windows.dataOrigin + windows.dataLength) & ~7u) {
    if (uc_open(UC_ARCH_MIPS, static_cast<uc_mode>(UC_MODE_MIPS32 | UC_MODE_LITTLE_ENDIAN), &engine_) != UC_ERR_OK) {
        engine_ = nullptr;
        setupFault_ = "the processor emulator cannot be started";
        return;
    }
    // The 4KEm is the M4K's sibling: MIPS32 release 2, MIPS16e, a fixed mapping and no FPU.
    uc_ctl_set_cpu_model(engine_, UC_CPU_MIPS32_4KEM);
    if (!Map(windows.programOrigin, windows.programLength, UC_PROT_READ | UC_PROT_EXEC, "program") ||
        !Map(windows.dataOrigin, windows.dataLength, UC_PROT_READ | UC_PROT_WRITE, "data"))
        return;
    const std::size_t loaded = std::min<std::size_t>(image.size(), windows.programLength);
    uc_mem_write(engine_, Physical(windows.programOrigin), image.data(), loaded);

    uc_hook hook;
    uc_hook_add(engine_, &hook, UC_HOOK_CODE, reinterpret_cast<void*>(&MachineHooks::Instruction), this, 1, 0);
    uc_hook_add(engine_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&MachineHooks::Exception), this, 1, 0);
    uc_hook_add(engine_, &hook, UC_HOOK_MEM_INVALID, reinterpret_cast<void*>(&MachineHooks::BadAccess), this, 1, 0);
}

MacroMachine::~MacroMachine() {
    if (engine_) uc_close(engine_);
}

bool MacroMachine::Map(std::uint32_t origin, std::uint32_t length, std::uint32_t protection, const char* window) {
    const std::uint64_t end = std::uint64_t{origin} + length;
    if (length == 0 || !InDirectSegment(origin) || end > 0xC0000000u) {
        setupFault_ = std::string("the ") + window + " window " + WordText(origin) + " + " + WordText(length) +
                      " does not lie in kseg0 or kseg1";
        return false;
    }
    // The emulator maps whole pages.
    const std::uint64_t first = Physical(origin) & ~std::uint64_t{PageSize - 1};
    const std::uint64_t last = (Physical(origin) + length + PageSize - 1) & ~std::uint64_t{PageSize - 1};
    if (uc_mem_map(engine_, first, last - first, protection) != UC_ERR_OK) {
        setupFault_ = std::string("the ") + window + " window " + WordText(origin) + " + " + WordText(length) +
                      " overlaps the other window";
        return false;
    }
    return true;
}

MacroEnd MacroMachine::Run() {
    MacroEnd end;
    end.kind = MacroEnd::Kind::Fault;
    if (!setupFault_.empty()) {
        end.fault = "Macro not started: " + setupFault_ + "\n";
        return end;
    }
    WriteRegister(engine_, UC_MIPS_REG_SP, stackTop_);
    WriteRegister(engine_, UC_MIPS_REG_RA, ReturnAddress);
    std::uint32_t pc = entry_;
    while (!interrupted_) {
        const uc_err error = uc_emu_start(engine_, pc, ReturnAddress, 0, 0);
        if (!fault_.empty()) {
            end.fault = fault_;
            return end;
        }
        if (error != UC_ERR_OK) {
            end.fault = InstructionFaultText(instruction_, uc_strerror(error));
            return end;
        }
        pc = ReadRegister(engine_, UC_MIPS_REG_PC);
        if (pc == ReturnAddress) {
            end.kind = MacroEnd::Kind::Returned;
            end.exitCode = static_cast<std::int32_t>(ReadRegister(engine_, UC_MIPS_REG_V0));
            return end;
        }
        // Otherwise an interruption meant for an earlier run stopped this one: go on.
    }
    end.kind = MacroEnd::Kind::Interrupted;
    return end;
}

void MacroMachine::Interrupt() {
    interrupted_ = true;
    if (engine_) uc_emu_stop(engine_);
}

bool MacroMachine::ReadText(std::uint32_t address, std::size_t limit, std::string& text) {
    text.clear();
    for (std::size_t k = 0; k < limit; ++k) {
        char c = 0;
        const std::uint32_t at = address + static_cast<std::uint32_t>(k);
        if (!ReadMemory(engine_, at, &c, 1)) {
            Fail(MemoryFaultText(UC_MEM_READ_UNMAPPED, at, instruction_));
            return false;
        }
        if (c == '\0') break;
        text += c;
    }
    return true;
}

void MacroMachine::RefuseCall(const std::string& what) { Fail(InstructionFaultText(instruction_, what)); }

void MacroMachine::Fail(std::string fault) {
    if (fault_.empty()) fault_ = std::move(fault);
    uc_emu_stop(engine_);
}
