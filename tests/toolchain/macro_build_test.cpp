#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "elf_image.h"
#include "support/file_contents.h"
#include "intel_hex.h"
#include "toolchain_sandbox.h"
#include "support/case_names.h"

namespace fs = std::filesystem;

namespace {

const std::string kSignature = "ZARVO+_+_+MACRO";

// Uses everything a macro links from the kit: the API, initialised data
// that the start-up code copies, soft-float arithmetic and a structure copy.
const char* const kMacroSource = R"(#include "zarvo_macro.h"

struct Sample { int values[24]; float scale; };

// Global, so that the compiler cannot turn it into read-only data.
struct Sample calibration = { { 3, 1, 4, 1, 5, 9, 2, 6 }, 1.25f };
static struct Sample working;
static const char *const greeting = "probe cycle started";

int main(void)
{
    int step = 0;
    ZarvoSendText(greeting);
    working = calibration;
    while (!ZarvoStopRequested()) {
        float position = (float)working.values[step % 24] * working.scale / 3.0f - 0.5f;
        ZarvoSetDebugRegister(step % ZARVO_DEBUG_REGISTER_COUNT, step);
        ZarvoSetDebugFloat(0, position);
        if (position > 2.0f && (unsigned int)position < ZarvoMilliseconds())
            ZarvoSendText("beyond two");
        ZarvoSleep(10);
        ++step;
    }
    return step;
}
)";

struct LayoutCase {
    const char* name;
    MemoryWindows windows;
};

void PrintTo(const LayoutCase& value, std::ostream* out) { *out << value.name; }

bool Within(std::uint32_t address, std::uint32_t size, std::uint32_t origin, std::uint32_t length) {
    return address >= origin && std::uint64_t{address} + size <= std::uint64_t{origin} + length;
}

struct BuiltMacro {
    ToolchainSandbox sandbox;
    BuildOutcome outcome;
    ElfImage elf;
    std::string image;
};

const std::string kMacroName = "Probe Cycle";

std::unique_ptr<BuiltMacro> BuildForWindows(const MemoryWindows& windows) {
    auto built = std::make_unique<BuiltMacro>();
    const ToolRun install = built->sandbox.InstallShared();
    if (install.exitCode != 0) {
        built->outcome = {install.exitCode, std::nullopt, install.errors};
        return built;
    }
    built->sandbox.WriteProcessorDefinitions(windows);
    built->sandbox.WriteMacro(kMacroName, kMacroSource);
    built->outcome = built->sandbox.Build(kMacroName);
    if (built->outcome.exitCode == 0) {
        built->elf = ParseElfImage(ReadFileContents(built->sandbox.ObjectFile(kMacroName, "elf")));
        built->image = ReadFileContents(built->sandbox.ObjectFile(kMacroName, "hnc"));
    }
    return built;
}

// Every check of a layout looks at the same build, made once.
class MacroBuild : public testing::TestWithParam<LayoutCase> {
protected:
    static std::map<std::string, std::unique_ptr<BuiltMacro>>& Builds() {
        static std::map<std::string, std::unique_ptr<BuiltMacro>> builds;
        return builds;
    }

    static void TearDownTestSuite() { Builds().clear(); }

    void SetUp() override {
        std::unique_ptr<BuiltMacro>& slot = Builds()[GetParam().name];
        if (!slot) slot = BuildForWindows(GetParam().windows);
        ASSERT_EQ(slot->outcome.exitCode, 0) << slot->outcome.log;
        // A clean build says nothing: a linker warning would land in build.log.
        ASSERT_EQ(slot->outcome.log, "");
        built = slot.get();
    }

    // Segments that put bytes into program memory, by load address.
    std::vector<LoadSegment> StoredSegments() const {
        std::vector<LoadSegment> stored;
        std::copy_if(built->elf.segments.begin(), built->elf.segments.end(), std::back_inserter(stored),
                     [](const LoadSegment& segment) { return !segment.contents.empty(); });
        std::sort(stored.begin(), stored.end(),
                  [](const LoadSegment& a, const LoadSegment& b) { return a.loadAddress < b.loadAddress; });
        return stored;
    }

    const BuiltMacro* built = nullptr;
};

TEST_P(MacroBuild, WritesEveryOutputOfTheBuildScript) {
    for (const char* name : {"startup", "CMacro"})
        for (const char* extension : {"o", "d"}) EXPECT_TRUE(fs::exists(built->sandbox.ObjectFile(name, extension)));
    for (const char* extension : {"o", "d", "elf", "hex", "hnc"})
        EXPECT_TRUE(fs::exists(built->sandbox.ObjectFile(kMacroName, extension))) << extension;
    EXPECT_TRUE(fs::exists(built->sandbox.buildFolder / "CMacro.map"));
}

TEST_P(MacroBuild, EntersAtTheProgramOrigin) {
    const MemoryWindows& windows = GetParam().windows;
    EXPECT_EQ(built->elf.entry, windows.programOrigin);
    EXPECT_EQ(LowestHexDataAddress(ReadFileContents(built->sandbox.ObjectFile(kMacroName, "hex"))), windows.programOrigin);
}

TEST_P(MacroBuild, PlacesEverySegmentInsideTheReportedWindows) {
    const MemoryWindows& windows = GetParam().windows;
    ASSERT_FALSE(built->elf.segments.empty());
    for (const LoadSegment& segment : built->elf.segments) {
        const auto stored = static_cast<std::uint32_t>(segment.contents.size());
        EXPECT_TRUE(Within(segment.loadAddress, stored, windows.programOrigin, windows.programLength) ||
                    (stored == 0 && Within(segment.loadAddress, segment.memorySize, windows.dataOrigin,
                                           windows.dataLength)))
            << std::hex << "load address 0x" << segment.loadAddress;
        const bool runsFromProgramMemory = segment.virtualAddress == segment.loadAddress && stored > 0;
        if (!runsFromProgramMemory) {
            EXPECT_TRUE(Within(segment.virtualAddress, segment.memorySize, windows.dataOrigin, windows.dataLength))
                << std::hex << "address 0x" << segment.virtualAddress;
        }
    }
}

TEST_P(MacroBuild, ImageIsTheProgramMemoryContentsWithoutGaps) {
    const std::vector<LoadSegment> stored = StoredSegments();
    ASSERT_GE(stored.size(), 2u) << "code and the initial values of the data";
    std::uint32_t next = GetParam().windows.programOrigin;
    for (const LoadSegment& segment : stored) {
        EXPECT_EQ(segment.loadAddress, next) << std::hex << "gap before 0x" << segment.loadAddress;
        const std::size_t offset = segment.loadAddress - GetParam().windows.programOrigin;
        EXPECT_EQ(built->image.substr(offset, segment.contents.size()), segment.contents);
        next = segment.loadAddress + static_cast<std::uint32_t>(segment.contents.size());
    }
    EXPECT_EQ(built->image.size(), next - GetParam().windows.programOrigin);
}

TEST_P(MacroBuild, ImageCarriesTheMacroSignature) {
    EXPECT_NE(built->image.find(kSignature), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MacroBuild,
                         testing::Values(LayoutCase{"SmallWindows", {0x9D014000, 0x6000, 0xA0010000, 0x2000}},
                                         LayoutCase{"LargeWindows", {0x9D040000, 0x20000, 0xA0004000, 0x8000}}),
                         NamedByField());

std::vector<std::string> ShippedExamples() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ToolchainSandbox::KitFolder() / "examples"))
        if (entry.path().extension() == ".c") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ShippedExample : public testing::TestWithParam<std::string> {};

TEST_P(ShippedExample, BuildsCleanlyIntoASignedImage) {
    ToolchainSandbox sandbox;
    ASSERT_EQ(sandbox.InstallShared().exitCode, 0);
    sandbox.WriteProcessorDefinitions({0x9D014000, 0x6000, 0xA0010000, 0x2000});
    sandbox.WriteMacro(GetParam(), ReadFileContents(ToolchainSandbox::KitFolder() / "examples" / (GetParam() + ".c")));

    const BuildOutcome outcome = sandbox.Build(GetParam());
    ASSERT_EQ(outcome.exitCode, 0) << outcome.log;
    EXPECT_EQ(outcome.log, "");
    EXPECT_NE(ReadFileContents(sandbox.ObjectFile(GetParam(), "hnc")).find(kSignature), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Examples, ShippedExample, testing::ValuesIn(ShippedExamples()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
