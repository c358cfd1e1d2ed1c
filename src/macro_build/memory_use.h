#pragma once
// How much of the controller's program and data memory a built macro takes,
// read from the sections of the ELF the build linked.

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/filename.h>
#include <wx/string.h>

struct MemoryWindow {
    std::uint32_t origin = 0;
    std::uint32_t length = 0;

    bool Holds(std::uint64_t address) const { return address >= origin && address - origin < length; }
};

// The windows a build was linked for, as the controller's Mem Specs gave them.
struct MemoryMap {
    MemoryWindow program;
    MemoryWindow data;
};

struct SectionBytes {
    std::uint64_t program = 0;
    std::uint64_t data = 0;
};

// Sums the loaded sections of a 32-bit little-endian ELF: a section takes
// program memory where it lies in the program window or where its load
// image does (initialised data), and data memory where it lies in the data
// window. Nothing when the bytes are not such an ELF or its headers point
// outside it.
std::optional<SectionBytes> MeasureElfSections(const std::vector<std::uint8_t>& elf, const MemoryMap& windows);

// A build's memory use; each part is unknown where the windows were not
// reported or the ELF could not be read.
struct MemoryUse {
    std::optional<MemoryMap> windows;
    std::optional<SectionBytes> used;

    // Per cent of the window, to one decimal; unknown without both.
    std::optional<double> ProgramPercent() const;
    std::optional<double> DataPercent() const;
};

// The use of the macro the last build of the source linked (obj/NAME.elf in
// the build folder) against the windows it was linked for.
MemoryUse MeasureBuiltMacro(const wxFileName& source, const std::optional<MemoryMap>& windows);

// The lines that close a successful build's log.
wxString MemoryUseText(const MemoryUse& use);
