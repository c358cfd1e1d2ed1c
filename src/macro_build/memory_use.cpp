#include "macro_build/memory_use.h"

#include <cmath>

#include <wx/ffile.h>
#include <wx/log.h>

#include "link/byte_order.h"
#include "macro_build/build_folder.h"

namespace {

constexpr std::uint32_t LoadableSegment = 1;  // PT_LOAD
constexpr std::uint32_t NoFileBytes = 8;      // SHT_NOBITS: .bss and the like
constexpr std::uint32_t Allocated = 2;        // SHF_ALLOC
constexpr std::size_t ElfHeaderSize = 52;
constexpr std::size_t SectionHeaderSize = 40;
constexpr std::size_t SegmentHeaderSize = 32;
// No macro ELF has more; a header claiming more is not one we built.
constexpr std::uint32_t MaxHeaders = 4096;
// A macro's ELF with its debug information stays far below this.
constexpr wxFileOffset MaxElfBytes = 64 * 1024 * 1024;

struct Segment {
    std::uint32_t address = 0;
    std::uint32_t loadAddress = 0;
    std::uint32_t size = 0;
};

// The count headers of entrySize bytes from offset, or none when they do not lie inside the file.
std::optional<const std::uint8_t*> HeaderTable(const std::vector<std::uint8_t>& elf, std::uint32_t offset,
                                              std::uint32_t count, std::size_t entrySize, std::size_t statedSize) {
    if (count > MaxHeaders || statedSize < entrySize) return std::nullopt;
    if (static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(count) * statedSize > elf.size())
        return std::nullopt;
    return elf.data() + offset;
}

// Where a section's bytes are loaded: inside the loadable segment that holds its address.
std::uint64_t LoadAddressOf(std::uint32_t address, std::uint32_t size, const std::vector<Segment>& segments) {
    for (const Segment& segment : segments) {
        const std::uint64_t start = segment.address;
        if (address >= start && static_cast<std::uint64_t>(address) + size <= start + segment.size)
            return segment.loadAddress + (address - start);
    }
    return address;
}

std::optional<double> PercentOf(std::uint64_t used, std::uint32_t length) {
    if (length == 0) return std::nullopt;
    return std::round(static_cast<double>(used) * 1000.0 / length) / 10.0;
}

wxString WindowLine(const char* name, std::uint64_t used, std::uint32_t length, std::optional<double> percent) {
    wxString line = wxString::Format("%s memory: %llu of %u bytes used", name, static_cast<unsigned long long>(used),
                                     static_cast<unsigned>(length));
    // The number is written in the C locale whatever the user's is.
    if (percent) line += " (" + wxString::FromCDouble(*percent, 1) + " %)";
    return line + "\n";
}

}  // namespace

std::optional<SectionBytes> MeasureElfSections(const std::vector<std::uint8_t>& elf, const MemoryMap& windows) {
    const std::uint8_t* const bytes = elf.data();
    // 32-bit (class 1), little-endian (data 1).
    if (elf.size() < ElfHeaderSize || bytes[0] != 0x7F || bytes[1] != 'E' || bytes[2] != 'L' || bytes[3] != 'F' ||
        bytes[4] != 1 || bytes[5] != 1)
        return std::nullopt;
    const auto segmentTable =
        HeaderTable(elf, GetU32(&bytes[28]), GetU16(&bytes[44]), SegmentHeaderSize, GetU16(&bytes[42]));
    const auto sectionTable =
        HeaderTable(elf, GetU32(&bytes[32]), GetU16(&bytes[48]), SectionHeaderSize, GetU16(&bytes[46]));
    // A linked macro always has sections; without them nothing could be told.
    if (!segmentTable || !sectionTable || GetU16(&bytes[48]) == 0) return std::nullopt;

    std::vector<Segment> segments;
    for (std::uint32_t i = 0; i < GetU16(&bytes[44]); ++i) {
        const std::uint8_t* header = *segmentTable + static_cast<std::size_t>(i) * GetU16(&bytes[42]);
        if (GetU32(&header[0]) == LoadableSegment)
            segments.push_back({GetU32(&header[8]), GetU32(&header[12]), GetU32(&header[20])});
    }
    SectionBytes used;
    for (std::uint32_t i = 0; i < GetU16(&bytes[48]); ++i) {
        const std::uint8_t* header = *sectionTable + static_cast<std::size_t>(i) * GetU16(&bytes[46]);
        const std::uint32_t type = GetU32(&header[4]);
        const std::uint32_t address = GetU32(&header[12]);
        const std::uint32_t size = GetU32(&header[20]);
        if ((GetU32(&header[8]) & Allocated) == 0 || size == 0) continue;
        if (windows.data.Holds(address)) used.data += size;
        if (windows.program.Holds(address)) {
            used.program += size;
        } else if (type != NoFileBytes) {
            // Initialised data also keeps its first values in program memory.
            const std::uint64_t loadAddress = LoadAddressOf(address, size, segments);
            if (loadAddress != address && windows.program.Holds(loadAddress)) used.program += size;
        }
    }
    return used;
}

std::optional<double> MemoryUse::ProgramPercent() const {
    if (!windows || !used) return std::nullopt;
    return PercentOf(used->program, windows->program.length);
}

std::optional<double> MemoryUse::DataPercent() const {
    if (!windows || !used) return std::nullopt;
    return PercentOf(used->data, windows->data.length);
}

MemoryUse MeasureBuiltMacro(const wxFileName& source, const std::optional<MemoryMap>& windows) {
    MemoryUse use{windows, std::nullopt};
    if (!windows) return use;
    wxFileName elf(BuiltImagePath(source));
    elf.SetExt("elf");
    wxLogNull quiet;  // a missing ELF is told in the report, not in a box
    wxFFile file;
    if (!file.Open(elf.GetFullPath(), "rb")) return use;
    const wxFileOffset length = file.Length();
    if (length <= 0 || length > MaxElfBytes) return use;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return use;
    use.used = MeasureElfSections(bytes, *windows);
    return use;
}

wxString MemoryUseText(const MemoryUse& use) {
    if (!use.windows) return "Memory use unknown: the controller reported no memory windows\n";
    if (!use.used) return "Memory use unknown: the linked macro could not be read\n";
    return WindowLine("Program", use.used->program, use.windows->program.length, use.ProgramPercent()) +
           WindowLine("Data", use.used->data, use.windows->data.length, use.DataPercent());
}
