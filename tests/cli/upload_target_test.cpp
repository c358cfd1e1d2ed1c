// Where an upload lands: two uploads to one new name at once, the staging
// folders of uploads that were killed, and target names with characters
// that mean something to shells and paths.
#include <algorithm>

#include "cli_fixture.h"

#include "link/protocol.h"
#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;

class UploadTargetTest : public CliTest {
protected:
    // A controller holding a macro large enough that an upload takes a while.
    void StoreMacro() {
        Simulator("127.0.0.2");
        ASSERT_EQ(Zarvo({"download", WriteFile("macro.hnc", macro), "127.0.0.2"}).exitCode, 0);
        fs::remove(work / "macro.hnc");
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::string macro = MacroBytes(40000, 9);
};

// Both find the name free before either has written; the system, not the
// check, decides which one gets it.
TEST_F(UploadTargetTest, OfTwoUploadsToOneNewNameAtOnceExactlyOneSucceeds) {
    StoreMacro();
    const std::string zarvo = "'" + ZarvoProgram() + "' upload race.hnc 127.0.0.2 --json";
    const ZarvoRun both = Run({"/bin/sh", "-c",
                               zarvo + " >first 2>&1 & a=$!\n" + zarvo + " >second 2>&1 & b=$!\n"
                               "wait $a; echo $?; wait $b; echo $?\n"});
    ASSERT_EQ(both.exitCode, 0) << both;
    std::vector<std::string> codes;
    for (std::size_t start = 0, end; (end = both.out.find('\n', start)) != std::string::npos; start = end + 1)
        codes.push_back(both.out.substr(start, end - start));
    std::sort(codes.begin(), codes.end());
    ASSERT_EQ(codes, (std::vector<std::string>{"0", "6"})) << both << ReadFile(work / "first") << ReadFile(work / "second");
    const std::string refused = ReadFile(work / "first") + ReadFile(work / "second");
    EXPECT_NE(refused.find("race.hnc exists; run again with --force to replace it"), std::string::npos) << refused;
    EXPECT_EQ(ReadFile(work / "race.hnc"), macro);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "race.hnc", "second"})) << "nothing of the uploads' own is left";
}

// An upload killed outright cannot clean up after itself: the next upload
// into the folder removes what it left, and nothing of a process that runs.
TEST_F(UploadTargetTest, TheStagingFolderOfAKilledUploadGoesWithTheNextUpload) {
    StoreMacro();
    SimOptions lossy;
    lossy.dropPercent = 25;  // slow enough to be killed at work
    Simulator("127.0.0.3", lossy).Locked([&](ControllerSimulator& controller) {
        StoredMacro stored;
        stored.words.assign(30000, 0x4242);
        controller.Store(stored);
    });
    const auto leftovers = [&] {
        std::vector<std::string> names;
        for (const std::string& name : Names())
            if (name.rfind(".zarvo-upload-", 0) == 0) names.push_back(name);
        return names;
    };
    // Until one attempt connects through the losses and has made its folder.
    for (int attempt = 0; attempt < 10 && leftovers().empty(); ++attempt)
        Run({"/bin/sh", "-c",
             "'" + ZarvoProgram() + "' upload killed.hnc 127.0.0.3 2>/dev/null & pid=$!\n"
             "i=0; until ls -a | grep -q zarvo-upload || ! kill -0 $pid 2>/dev/null || [ $i -gt 600 ]; do sleep 0.02; "
             "i=$((i+1)); done\nkill -KILL $pid; wait $pid\n"});
    ASSERT_EQ(leftovers().size(), 1u) << "no upload got through the connection to be killed";
    // One of a process that runs now, and one of no process at all.
    const std::string running = ".zarvo-upload-" + std::to_string(getpid());
    fs::create_directory(work / running);
    fs::create_directory(work / ".zarvo-upload-notes");

    const ZarvoRun upload = Zarvo({"upload", "next.hnc", "127.0.0.2"});
    EXPECT_EQ(upload.exitCode, 0) << upload;
    EXPECT_EQ(ReadFile(work / "next.hnc"), macro);
    EXPECT_EQ(leftovers(), (std::vector<std::string>{running, ".zarvo-upload-notes"}));
    EXPECT_FALSE(fs::exists(work / "killed.hnc"));
}

struct HostileName {
    const char* name;
    std::string file;
};

class HostileUploadTarget : public UploadTargetTest, public testing::WithParamInterface<HostileName> {};

// A name is a name: the upload writes exactly that file, or refuses it and
// writes nothing at all.
TEST_P(HostileUploadTarget, WritesExactlyThatFileOrNothing) {
    StoreMacro();
    const std::vector<std::string> before = Names();
    const ZarvoRun upload = Zarvo({"upload", GetParam().file, "127.0.0.2", "--json"});
    if (upload.exitCode != 0) {
        EXPECT_TRUE(upload.exitCode == 1 || upload.exitCode == 6) << upload;
        EXPECT_EQ(Names(), before) << upload;
        return;
    }
    EXPECT_EQ(upload.Object()["file"], (work / GetParam().file).string()) << upload;
    EXPECT_EQ(ReadFile(work / GetParam().file), macro) << upload;
    std::vector<std::string> expected = before;
    expected.push_back(GetParam().file);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected) << upload;
}

INSTANTIATE_TEST_SUITE_P(Names, HostileUploadTarget,
                         testing::Values(HostileName{"BackslashParent", "..\\back.hnc"},
                                         HostileName{"Semicolon", "a;rm -rf b.hnc"},
                                         HostileName{"Percent", "100%PATH%.hnc"},
                                         HostileName{"LineBreak", "two\nlines.hnc"},
                                         HostileName{"LeadingDash", "-rf.hnc"},
                                         HostileName{"Quotes", "say \"hi\" 'x'.hnc"},
                                         HostileName{"DollarAndBackquote", "$(id)`id`.hnc"}),
                         NamedByField());

}  // namespace
