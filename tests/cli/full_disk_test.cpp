// zarvo on a full disk: every file it cannot write whole is a file error
// (exit code 6) in the system's words, never a crash, and leaves no
// half-written file behind.
#include "cli_fixture.h"

#include "support/file_contents.h"
#include "support/full_disk.h"

namespace {

namespace fs = std::filesystem;

class FullDiskTest : public CliTest {
protected:
    void SetUp() override {
        ZARVO_SKIP_WITHOUT_FULL_DISK(disk);
        const fs::path examples = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples";
        counter = ReadFile(examples / "counter.c");
        WriteFile("counter.c", counter);
        Simulator("127.0.0.2");
    }
    // The files on the disk, folders left out.
    std::vector<std::string> FilesOnDisk() const {
        std::vector<std::string> files;
        for (const std::string& entry : disk.Entries())
            if (fs::is_regular_file(disk.Folder() / entry)) files.push_back(entry);
        return files;
    }
    static void ExpectNoSpaceError(const ZarvoRun& run, const std::string& file) {
        EXPECT_EQ(run.exitCode, 6) << run;
        const std::string error = run.Object()["error"].get<std::string>();
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << run;
        EXPECT_NE(error.find(file), std::string::npos) << run;
    }

    FullDisk disk{folder.Path() / "disk"};
    std::string counter;
};

// The kept Mem Specs come first and cannot be written either: the build
// says so and goes on to the linker script, which ends it.
TEST_F(FullDiskTest, ABuildWhoseDataFolderIsFullWritesNothingAndSaysWhy) {
    const fs::path dataOnDisk = disk.Folder() / "data";
    fs::create_directories(dataOnDisk / "Zarvo");
    // An earlier build's, of other memory windows: no link step may find it.
    WriteFileContents(dataOnDisk / "Zarvo" / "pic32procdefs.ld", "MEMORY { }");
    disk.Fill();
    const ZarvoRun build = Zarvo({"build", "counter.c", "127.0.0.2", "--data-dir", dataOnDisk.string(), "--json"});
    ExpectNoSpaceError(build, (dataOnDisk / "Zarvo" / "pic32procdefs.ld").string());
    EXPECT_NE(build.Object()["log"].get<std::string>().find("ERROR: Could not generate batch build"), std::string::npos)
        << build;
    EXPECT_NE(build.Object()["log"].get<std::string>().find("NOTE: The Mem Specs are not kept: " +
                                                            (dataOnDisk / "MemSpecs").string()),
              std::string::npos)
        << build;
    // The build folder's lock, empty, is all there is.
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"data/build.lock"});
}

TEST_F(FullDiskTest, AnImageThatCannotBeWrittenBesideItsSourceLeavesNoPartOfIt) {
    InstallToolchain();
    fs::copy_file(work / "counter.c", disk.Folder() / "counter.c");
    disk.Fill();
    const ZarvoRun build = Zarvo({"build", (disk.Folder() / "counter.c").string(), "127.0.0.2", "--json"});
    ExpectNoSpaceError(build, (disk.Folder() / "counter.hnc").string());
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{"counter.c"});
}

TEST_F(FullDiskTest, AnUploadIntoAFullFolderLeavesItAsItWas) {
    ASSERT_EQ(Zarvo({"download", WriteFile("macro.hnc", MacroBytes(20000, 7)), "127.0.0.2"}).exitCode, 0);
    disk.Fill();
    const ZarvoRun upload = Zarvo({"upload", (disk.Folder() / "back.hnc").string(), "127.0.0.2", "--json"});
    ExpectNoSpaceError(upload, "back.hnc");
    EXPECT_EQ(upload.Object()["error"].get<std::string>().rfind("Error writing file back.hnc (No space", 0), 0u)
        << upload;
    EXPECT_TRUE(disk.Entries().empty());
}

}  // namespace
