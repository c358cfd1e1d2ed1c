// The data folder zarvo uses is the one named, with any Unicode name and
// under any locale (the fixture's environment names none: the C locale);
// one that cannot be used is refused by name, and no other folder is
// written instead.
#include "cli_fixture.h"

#include "support/case_names.h"

namespace {

namespace fs = std::filesystem;

struct NamedFolder {
    const char* name;
    std::string folder;
    bool byOption;  // --data-dir, else ZARVO_DATA_DIR
};

class DataFolderTest : public CliTest, public testing::WithParamInterface<NamedFolder> {};

TEST_P(DataFolderTest, IsTheFolderNamedAndNoOther) {
    Simulator("127.0.0.2");
    WriteFile("probe.c", "int Macro(void) { return 0; }\n");
    const fs::path named = folder.Path() / fs::u8path(GetParam().folder);
    std::vector<std::string> arguments{"build", "probe.c", "127.0.0.2", "--json"};
    std::vector<std::string> environment;
    if (GetParam().byOption) {
        arguments.insert(arguments.end(), {"--data-dir", named.string()});
    } else {
        environment.push_back("ZARVO_DATA_DIR=" + named.string());
    }
    // No toolchain: the build fails, after the data folder has had its files.
    const ZarvoRun build = Zarvo(arguments, environment);
    EXPECT_EQ(build.exitCode, 5) << build;
    EXPECT_TRUE(fs::exists(named / "MemSpecs" / "last.txt")) << build;
    EXPECT_TRUE(fs::exists(named / "Zarvo" / "build.bat")) << build;
    EXPECT_FALSE(fs::exists(data)) << "the fixture's folder was used instead";
    EXPECT_FALSE(fs::exists(home / ".ZarvoMacroLoader")) << "the user's own folder was used instead";
}

INSTANTIATE_TEST_SUITE_P(
    Names, DataFolderTest,
    testing::Values(NamedFolder{"LatinOption", "d\xC3\xBC", true},
                    NamedFolder{"LatinVariable", "d\xC3\xBC", false},
                    NamedFolder{"CjkOption", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF", true},
                    NamedFolder{"CjkVariable", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", false}),
    NamedByField());

class DataFolderRefusalTest : public CliTest {};

// (A file where the folder should be: the loose checks.)
TEST_F(DataFolderRefusalTest, ANameThatIsNoTextIsAFileErrorNamingIt) {
    const ZarvoRun run = Zarvo({"list", "--json"}, {"ZARVO_DATA_DIR=/srv/d\xFC"});
    EXPECT_EQ(run.exitCode, 6) << run;
    EXPECT_EQ(run.Object()["error"], "the data folder's name is no UTF-8 text: /srv/d\\xFC") << run;
    EXPECT_FALSE(fs::exists(home / ".ZarvoMacroLoader")) << "the user's own folder was used instead";
}

}  // namespace
