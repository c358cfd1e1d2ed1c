// Names a build script could misread, as the source's name, its folder, the
// data folder and the include folder: each either builds exactly the chosen
// file, with every output in the build folder, or is refused before anything
// is asked, written or started. Nothing else in the sandbox changes.
#include "cli_fixture.h"

#include <fstream>
#include <functional>
#include <map>

#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;

// What a build may change besides its build folder: the data folder's lock
// and kept Mem Specs, and the image beside the source.
struct Allowed {
    fs::path buildFolder;
    fs::path dataFolder;
    fs::path image;

    bool Covers(const fs::path& path) const {
        const auto below = [&path](const fs::path& folder) {
            const fs::path relative = path.lexically_relative(folder);
            return !relative.empty() && *relative.begin() != "..";
        };
        return below(buildFolder) || path == buildFolder || path == dataFolder / "build.lock" ||
               below(dataFolder / "MemSpecs") || path == dataFolder / "MemSpecs" || path == image;
    }
};

// Every entry below the folder: its kind and bytes (a link: what it names).
using Snapshot = std::map<fs::path, std::string>;

Snapshot Take(const fs::path& root) {
    Snapshot snapshot;
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::recursive_directory_iterator(); ++entry) {
        const fs::path& path = entry->path();
        // Where the fixture keeps what zarvo printed.
        if (path.parent_path() == root && (path.filename() == "stdout.txt" || path.filename() == "stderr.txt"))
            continue;
        if (entry->is_symlink()) {
            snapshot[path] = "link to " + fs::read_symlink(path).string();
        } else if (entry->is_directory()) {
            snapshot[path] = "folder";
        } else {
            std::ifstream file(path, std::ios::binary);
            snapshot[path] = "file " + std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
    return snapshot;
}

// The entries that differ between the two snapshots and are not allowed to.
std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after, const Allowed* allowed) {
    std::vector<std::string> changes;
    const auto note = [&](const fs::path& path, const char* what) {
        if (!allowed || !allowed->Covers(path)) changes.push_back(std::string(what) + ": " + path.string());
    };
    for (const auto& [path, content] : before) {
        const auto found = after.find(path);
        if (found == after.end())
            note(path, "removed");
        else if (found->second != content)
            note(path, "changed");
    }
    for (const auto& [path, content] : after)
        if (!before.count(path)) note(path, "made");
    return changes;
}

void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void CopyTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive);
}

std::string MarkedMacro(const std::string& marker) {
    return "#include \"zarvo_macro.h\"\nint main(void) { ZarvoSendText(\"" + marker + "\"); return 0; }\n";
}

struct HostileCase {
    const char* name;
    std::string sourceFolder;   // below the working folder; empty: the working folder
    std::string sourceName;     // with its ".c"
    std::string dataFolder;     // below the sandbox; empty: the fixture's
    std::string includeFolder;  // below the working folder; empty: pic32 there
    bool builds;
};

class HostileName : public CliTest, public testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        InstallToolchain();
        Simulator("127.0.0.2");
        // What a misread name would reach instead: a macro of its own with
        // its outputs beside it, and a data folder with a build of its own.
        Put(work / "victim" / "evil.c", MarkedMacro("the decoy"));
        Put(work / "victim" / "evil.hex", "an image of the victim's");
        Put(work / "victim" / "evil.hnc", "an image of the victim's");
        CopyTree(data / "Zarvo", folder.Path() / "victim data" / "Zarvo");
        Put(folder.Path() / "victim data" / "Zarvo" / "obj" / "precious", "the victim's");
        // The folders a misread name climbs out of exist, so that it would reach the victim.
        for (const fs::path& start : {work / "a", work / "inc", folder.Path() / "d"}) fs::create_directories(start);
    }
};

}  // namespace

TEST_P(HostileName, BuildsExactlyTheChosenFileOrIsRefusedBeforeAnythingHappens) {
    const HostileCase& hostile = GetParam();
    const fs::path sourceFolder = hostile.sourceFolder.empty() ? work : work / hostile.sourceFolder;
    const fs::path source = sourceFolder / hostile.sourceName;
    Put(source, MarkedMacro("the chosen one"));
    std::vector<std::string> arguments = {"build", source.string(), "127.0.0.2", "--json"};
    fs::path dataFolder = data;
    if (!hostile.dataFolder.empty()) {
        dataFolder = folder.Path() / hostile.dataFolder;
        CopyTree(data / "Zarvo", dataFolder / "Zarvo");
        arguments.insert(arguments.end(), {"--data-dir", dataFolder.string()});
    }
    if (!hostile.includeFolder.empty()) {
        CopyTree(work / "pic32", work / hostile.includeFolder);
        arguments.insert(arguments.end(), {"--include", hostile.includeFolder});
    }
    fs::path image = source;
    image.replace_extension(".hnc");
    const Snapshot before = Take(folder.Path());

    const ZarvoRun build = Zarvo(arguments);
    const Snapshot after = Take(folder.Path());
    if (!hostile.builds) {
        EXPECT_EQ(build.exitCode, 5) << build;
        EXPECT_EQ(build.Object()["error"].get<std::string>().rfind("cannot build " + source.string() + ": ", 0), 0u)
            << build;
        EXPECT_EQ(Changes(before, after, nullptr), std::vector<std::string>()) << "nothing may be written";
        return;
    }
    ASSERT_EQ(build.exitCode, 0) << build;
    const fs::path buildFolder = dataFolder / "Zarvo";
    const std::string name = source.stem().string();
    for (const char* extension : {".o", ".d", ".elf", ".hex", ".hnc"})
        EXPECT_TRUE(fs::is_regular_file(buildFolder / "obj" / (name + extension))) << name << extension;
    const std::string built = ReadFile(image);
    EXPECT_EQ(built, ReadFile(buildFolder / "obj" / (name + ".hnc")));
    EXPECT_NE(built.find("the chosen one"), std::string::npos) << "another file was built";
    const Allowed allowed{buildFolder, dataFolder, image};
    EXPECT_EQ(Changes(before, after, &allowed), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileName,
    testing::Values(
        // As the source's name.
        HostileCase{"BackslashesClimbingOut", "a/b/c", "..\\..\\..\\victim\\evil.c", "", "", false},
        HostileCase{"BackslashInName", "", "victim\\evil.c", "", "", false},
        HostileCase{"QuoteInName", "", "say \"hi\".c", "", "", false},
        HostileCase{"LineBreakInName", "", "two\nlines.c", "", "", false},
        HostileCase{"TwoDotsAsName", "", "...c", "", "", false},
        HostileCase{"PercentSigns", "", "50% %path%.c", "", "", true},
        HostileCase{"BatchOperators", "", "R&D |<x>^.c", "", "", true},
        HostileCase{"ExclamationMarks", "", "wow!now!.c", "", "", true},
        HostileCase{"SeparatorsOfOtherLists", "", "a;b,c:d=e.c", "", "", true},
        HostileCase{"BlanksAtTheEnds", "", " both ends .c", "", "", true},
        HostileCase{"LeadingDashAndDot", "", "-o..c", "", "", true},
        HostileCase{"OutsideAscii", "", "z\xC3\xA4hler.c", "", "", true},
        // As its folder.
        HostileCase{"BackslashFolderClimbingOut", "a\\..\\victim", "evil.c", "", "", false},
        HostileCase{"TwoDotsEndingAFolder", "x..", "probe.c", "", "", true},
        HostileCase{"FolderWithListSeparators", "semi;colon,comma:colon", "probe.c", "", "", true},
        HostileCase{"FolderWithOperators", "100% R&D ^ !", "probe.c", "", "", true},
        // As the data folder.
        HostileCase{"DataFolderClimbingOut", "", "probe.c", "d\\..\\victim data", "", false},
        HostileCase{"DataFolderSplittingTheSearchPath", "", "probe.c", "semi;colon", "", false},
        HostileCase{"DataFolderWithAPosixSearchPathSeparator", "", "probe.c", "colon:data", "", false},
        HostileCase{"DataFolderSplittingTheLinkersOptions", "", "probe.c", "comma,--data", "", false},
        HostileCase{"DataFolderWithAPercentSign", "", "probe.c", "100% sure", "", false},
        HostileCase{"DataFolderWithOperators", "", "probe.c", "R&D | <x> = ^ !", "", true},
        // As the include folder.
        HostileCase{"IncludeFolderClimbingOut", "", "probe.c", "", "inc\\..\\victim", false},
        HostileCase{"IncludeFolderWithListSeparators", "", "probe.c", "", "semi;colon,comma:x", true}),
    NamedByField());
