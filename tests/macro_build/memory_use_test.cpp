// The memory a linked macro takes, read from its ELF's sections: what lies
// in each window counts there, initialised data counts in both, and bytes
// that are no sound ELF give nothing instead of a number.
#include "macro_build/memory_use.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/byte_order.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const MemoryMap Windows{{0x9D014000, 0x6000}, {0xA0010000, 0x2000}};

struct Section {
    std::uint32_t type;
    std::uint32_t flags;
    std::uint32_t address;
    std::uint32_t size;
};

struct Segment {
    std::uint32_t address;
    std::uint32_t loadAddress;
    std::uint32_t size;
};

constexpr std::uint32_t ProgramBits = 1, NoBits = 8;
constexpr std::uint32_t Alloc = 2, AllocExec = 6, AllocWrite = 3;

// A 32-bit little-endian ELF of headers only: the reader never needs section contents.
Bytes Elf(const std::vector<Section>& sections, const std::vector<Segment>& segments) {
    const std::size_t segmentsAt = 52, sectionsAt = segmentsAt + 32 * segments.size();
    Bytes elf(sectionsAt + 40 * sections.size());
    const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', 1, 1, 1};
    std::memcpy(elf.data(), ident, sizeof ident);
    PutU32(&elf[28], static_cast<std::uint32_t>(segmentsAt));
    PutU32(&elf[32], static_cast<std::uint32_t>(sectionsAt));
    PutU16(&elf[42], 32);
    PutU16(&elf[44], static_cast<std::uint16_t>(segments.size()));
    PutU16(&elf[46], 40);
    PutU16(&elf[48], static_cast<std::uint16_t>(sections.size()));
    for (std::size_t i = 0; i < segments.size(); ++i) {
        std::uint8_t* header = &elf[segmentsAt + 32 * i];
        PutU32(&header[0], 1);  // loadable
        PutU32(&header[8], segments[i].address);
        PutU32(&header[12], segments[i].loadAddress);
        PutU32(&header[20], segments[i].size);
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        std::uint8_t* header = &elf[sectionsAt + 40 * i];
        PutU32(&header[4], sections[i].type);
        PutU32(&header[8], sections[i].flags);
        PutU32(&header[12], sections[i].address);
        PutU32(&header[20], sections[i].size);
    }
    return elf;
}

// A macro as the kit links it: code and constants in program memory, the
// mailbox and the variables in data memory, the first values of the
// initialised variables loaded behind the constants.
Bytes LinkedMacro() {
    return Elf(
        {
            {0, 0, 0, 0},                                   // the null section
            {ProgramBits, AllocExec, 0x9D014000, 0xD10},    // .text
            {ProgramBits, Alloc, 0x9D014D10, 0x6C},         // .rodata
            {NoBits, AllocWrite, 0xA0010000, 0x94},         // .zarvo_mailbox
            {ProgramBits, AllocWrite, 0xA00100A0, 0x20},    // .data, loaded at 0x9D014D7C
            {NoBits, AllocWrite, 0xA00100C0, 0x10},         // .bss
            {ProgramBits, 0, 0, 0x3D6},                     // .debug_info: never loaded
            {ProgramBits, Alloc, 0x80000000, 0x40},         // outside both windows
        },
        {{0x9D014000, 0x9D014000, 0xD7C}, {0xA00100A0, 0x9D014D7C, 0x20}, {0xA00100C0, 0xA00100C0, 0x10}});
}

TEST(MemoryUseTest, CountsEachLoadedSectionInTheWindowsItTakes) {
    const std::optional<SectionBytes> used = MeasureElfSections(LinkedMacro(), Windows);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->program, 0xD10u + 0x6C + 0x20);
    EXPECT_EQ(used->data, 0x94u + 0x20 + 0x10);
}

TEST(MemoryUseTest, ReportsTheUseWithPercentagesOfTheWindows) {
    const MemoryUse use{Windows, SectionBytes{3452, 164}};
    EXPECT_DOUBLE_EQ(*use.ProgramPercent(), 14.0);
    EXPECT_DOUBLE_EQ(*use.DataPercent(), 2.0);
    EXPECT_EQ(MemoryUseText(use),
              "Program memory: 3452 of 24576 bytes used (14.0 %)\nData memory: 164 of 8192 bytes used (2.0 %)\n");

    // Nothing is guessed: without windows or without a readable ELF there are no numbers.
    EXPECT_EQ(MemoryUseText({std::nullopt, std::nullopt}),
              "Memory use unknown: the controller reported no memory windows\n");
    const MemoryUse unread{Windows, std::nullopt};
    EXPECT_FALSE(unread.ProgramPercent());
    EXPECT_EQ(MemoryUseText(unread), "Memory use unknown: the linked macro could not be read\n");
    // A window of no bytes has no percentage.
    const MemoryUse noData{MemoryMap{Windows.program, {0xA0010000, 0}}, SectionBytes{10, 0}};
    EXPECT_FALSE(noData.DataPercent());
    EXPECT_EQ(MemoryUseText(noData),
              "Program memory: 10 of 24576 bytes used (0.0 %)\nData memory: 0 of 0 bytes used\n");
}

TEST(MemoryUseTest, BytesThatAreNoSoundElfGiveNothing) {
    const Bytes sound = LinkedMacro();
    struct Case {
        const char* what;
        Bytes elf;
    };
    std::vector<Case> cases = {{"empty", {}}, {"cut inside the file header", Bytes(sound.begin(), sound.begin() + 40)},
                               {"cut inside the section headers", Bytes(sound.begin(), sound.end() - 1)}};
    const auto altered = [&](const char* what, std::size_t at, std::uint32_t value, int width) {
        Bytes elf = sound;
        if (width == 1) elf[at] = static_cast<std::uint8_t>(value);
        if (width == 2) PutU16(&elf[at], static_cast<std::uint16_t>(value));
        if (width == 4) PutU32(&elf[at], value);
        cases.push_back({what, elf});
    };
    altered("not an ELF", 1, 'X', 1);
    altered("64-bit", 4, 2, 1);
    altered("big-endian", 5, 2, 1);
    altered("section headers past the end", 32, 0xFFFFFFF0, 4);
    altered("segment headers past the end", 28, 0xFFFFFFF0, 4);
    altered("section entries shorter than a section header", 46, 8, 2);
    altered("more sections than the file holds", 48, 0xFFFF, 2);
    altered("no sections", 48, 0, 2);
    for (const Case& c : cases) EXPECT_FALSE(MeasureElfSections(c.elf, Windows)) << c.what;
}

TEST(MemoryUseTest, ALoadAddressPastTheTopOfTheAddressSpaceDoesNotWrapIntoAWindow) {
    // Loaded at 0xFFFFFFF0 + 0x20: past 4 GiB, not at 0x10.
    const Bytes elf = Elf({{ProgramBits, AllocWrite, 0xA0010020, 0x10}}, {{0xA0010000, 0xFFFFFFF0, 0x40}});
    const MemoryMap low{{0x10, 0x1000}, {0xA0010000, 0x2000}};
    const std::optional<SectionBytes> used = MeasureElfSections(elf, low);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->program, 0u);
    EXPECT_EQ(used->data, 0x10u);
}

}  // namespace
