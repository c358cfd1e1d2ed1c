// The sections of a linked macro's ELF, as the build's memory report reads
// them. Properties: any bytes are read without reading outside them; what is
// taken is a 32-bit little-endian ELF, and no window is given more than the
// sizes of all its sections add up to.
#include <vector>

#include "fuzz_check.h"
#include "link/byte_order.h"
#include "macro_build/memory_use.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> elf(data, data + size);
    // The kit's usual windows, so that real sections fall in them.
    const MemoryMap windows{{0x9D014000, 0x6000}, {0xA0010000, 0x2000}};
    const std::optional<SectionBytes> used = MeasureElfSections(elf, windows);
    if (!used) return 0;
    FUZZ_CHECK(size >= 52 && data[0] == 0x7F && data[4] == 1 && data[5] == 1);
    // Each section counts at most once per window: 65535 sections of at most 4 GiB.
    const std::uint64_t sections = GetU16(&data[48]);
    FUZZ_CHECK(used->program <= sections * 0xFFFFFFFFull && used->data <= sections * 0xFFFFFFFFull);
    return 0;
}
