#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/file_contents.h"
#include "intel_hex.h"
#include "toolchain_sandbox.h"
#include "support/case_names.h"

namespace fs = std::filesystem;

namespace {

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(byte(generator)));
    return bytes;
}

class HexTools : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sandbox.InstallShared().exitCode, 0); }

    ToolchainSandbox sandbox;
};

TEST_F(HexTools, Hex2binWritesTheImageFromTheLowestAddressBesideTheHexFile) {
    // Listed out of order, with a gap and a second 64 KiB page.
    const HexBlock high = {0x9D020010, RandomBytes(37, 1)};
    const HexBlock low = {0x9D01FFF0, RandomBytes(16, 2)};
    fs::create_directories(sandbox.buildFolder / "obj");
    WriteFileContents(sandbox.buildFolder / "obj" / "Two Blocks.hex", EncodeIntelHex({high, low}));

    const ToolRun run = sandbox.RunTool("hex2bin", {"-e", "hnc", "obj/Two Blocks.hex"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::string expected = low.bytes;
    expected.resize(high.address - low.address, '\0');
    expected += high.bytes;
    EXPECT_EQ(ReadFileContents(sandbox.buildFolder / "obj" / "Two Blocks.hnc"), expected);
}

TEST_F(HexTools, Hex2binWritesBinWithoutAnExtensionOption) {
    const HexBlock block = {0x9D014000, RandomBytes(20, 3)};
    WriteFileContents(sandbox.buildFolder / "image.hex", EncodeIntelHex({block}));

    ASSERT_EQ(sandbox.RunTool("hex2bin", {"image.hex"}).exitCode, 0);
    EXPECT_EQ(ReadFileContents(sandbox.buildFolder / "image.bin"), block.bytes);
}

TEST_F(HexTools, Bin2hexReplacesOnlyTheFileNamesOwnExtension) {
    // processor.c32 is a real MIPS ELF file, if one with nothing to load.
    const fs::path folder = sandbox.buildFolder / "release.v2";
    fs::create_directories(folder);
    fs::copy_file(sandbox.buildFolder / "processor.c32", folder / "image");

    const ToolRun run = sandbox.RunTool("pic32-bin2hex.exe", {"release.v2/image"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(fs::exists(folder / "image.hex"));
}

struct FailingRunCase {
    const char* name;
    const char* tool;
    std::vector<std::string> arguments;
    const char* expectedMessage;
};

void PrintTo(const FailingRunCase& value, std::ostream* out) { *out << value.name; }

class HexToolFailure : public testing::TestWithParam<FailingRunCase> {};

TEST_P(HexToolFailure, ExitsNonZeroWithAMessage) {
    ToolchainSandbox sandbox;
    ASSERT_EQ(sandbox.InstallShared().exitCode, 0);
    WriteFileContents(sandbox.buildFolder / "not-hex.hex", ":10400000F8FFBD27\n");
    WriteFileContents(sandbox.buildFolder / "not-elf.elf", "plain text\n");

    const ToolRun run = sandbox.RunTool(GetParam().tool, GetParam().arguments);

    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find(GetParam().expectedMessage), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HexToolFailure,
    testing::Values(FailingRunCase{"Bin2hexMissingFile", "pic32-bin2hex.exe", {"obj/absent.elf"}, "obj/absent.elf"},
                    FailingRunCase{"Bin2hexNotElf", "pic32-bin2hex.exe", {"not-elf.elf"}, "not-elf.elf"},
                    FailingRunCase{"Bin2hexNoArgument", "pic32-bin2hex.exe", {}, "usage"},
                    FailingRunCase{"Hex2binMissingFile", "hex2bin", {"-e", "hnc", "obj/absent.hex"}, "obj/absent.hex"},
                    FailingRunCase{"Hex2binCorruptRecord", "hex2bin", {"-e", "hnc", "not-hex.hex"}, "not-hex.hex"},
                    FailingRunCase{"Hex2binExtensionWithoutFile", "hex2bin", {"-e", "hnc"}, "usage"}),
    NamedByField());

}  // namespace
