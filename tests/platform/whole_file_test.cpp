// Files written whole or not at all, and moved into place with or without
// replacing what is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/whole_file.h"
#include "support/file_contents.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

using platform::Existing;
using platform::FileWriteError;

// Each test writes to target by one route (WriteWholeFile, PendingFile, CopyWholeFile or
// MoveIntoPlace) and then compares the outcome with what is on disk. Names lists the whole folder,
// so a staging file left behind shows up as an extra entry. PendingFile is used in steps:
// construct, Write, then Commit, which alone makes the bytes appear under the target name and
// decides between keeping and replacing.
class WholeFileTest : public testing::Test {
protected:
    // The path as the platform layer takes it: UTF-8 everywhere.
    static std::string Narrow(const fs::path& path) { return path.u8string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root)) names.push_back(entry.path().filename().u8string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder folder{"zarvo-whole-file"};
    const fs::path root = folder.Path();
    // Outside ASCII, as a user's file may be.
    const fs::path target = root / fs::u8path("m\xC3\xA4kro \xE6\x97\xA5.hnc");
};

TEST_F(WholeFileTest, WritesAndReplacesAFileLeavingNothingBeside) {
    ASSERT_TRUE(platform::WriteWholeFile(Narrow(target), "first").Done());
    ASSERT_TRUE(platform::WriteWholeFile(Narrow(target), "second, longer").Done());
    EXPECT_EQ(ReadFileContents(target), "second, longer");
    const std::string empty;
    // No bytes at all is a valid content: the longer text must give way to an empty file, not stay
    // or count as a failure.
    ASSERT_TRUE(platform::WriteWholeFile(Narrow(target), empty).Done());
    EXPECT_EQ(ReadFileContents(target), "");
    EXPECT_EQ(Names(), std::vector<std::string>{target.filename().u8string()});
}

// Of two writers of one new name, the system lets one have it; the other is
// refused and leaves nothing behind.
TEST_F(WholeFileTest, OfTwoFilesForOneNewNameOnlyTheFirstMovedIsKept) {
    platform::PendingFile first(Narrow(target));
    // Both are open before either is committed, when target does not exist yet. The refusal of the
    // second can therefore come only from its Commit, not from a look at the name beforehand.
    platform::PendingFile second(Narrow(target));
    first.Write("first", 5);
    second.Write("second", 6);
    EXPECT_TRUE(first.Commit(Existing::Keep).Done());
    const platform::FileWriteOutcome refused = second.Commit(Existing::Keep);
    EXPECT_EQ(refused.error, FileWriteError::Exists) << refused.reason;
    EXPECT_EQ(ReadFileContents(target), "first");

    platform::PendingFile third(Narrow(target));
    third.Write("third", 5);
    EXPECT_TRUE(third.Commit(Existing::Replace).Done());
    EXPECT_EQ(ReadFileContents(target), "third");
    EXPECT_EQ(Names(), std::vector<std::string>{target.filename().u8string()});
}

TEST_F(WholeFileTest, AFileNeverCommittedOrNotOpenedLeavesNothing) {
    {
        // Leaves the block without a Commit; its destructor must clear away whatever was written.
        platform::PendingFile abandoned(Narrow(target));
        abandoned.Write("half", 4);
        EXPECT_TRUE(abandoned.Outcome().Done());
    }
    EXPECT_TRUE(Names().empty());

    platform::PendingFile nowhere(Narrow(root / "no such folder" / "file.hnc"));
    EXPECT_EQ(nowhere.Outcome().error, FileWriteError::Open);
    EXPECT_FALSE(nowhere.Outcome().reason.empty());
    // Writing after a failed open has to be harmless, and Commit must still report that first
    // error, even with Replace.
    nowhere.Write("bytes", 5);
    EXPECT_EQ(nowhere.Commit(Existing::Replace).error, FileWriteError::Open);
    EXPECT_TRUE(Names().empty());
}

TEST_F(WholeFileTest, CopiesAFileWholeAndSaysWhenTheOriginalCannotBeRead) {
    // The text is 200003 bytes, and the different ending shows a copy that lost or repeated its
    // tail.
    WriteFileContents(root / "original", std::string(200000, 'x') + "end");
    ASSERT_TRUE(platform::CopyWholeFile(Narrow(root / "original"), Narrow(target)).Done());
    EXPECT_EQ(ReadFileContents(target), std::string(200000, 'x') + "end");
    // An original that cannot be opened counts as Read, so the caller can tell it from trouble
    // with the target, such as Open.
    EXPECT_EQ(platform::CopyWholeFile(Narrow(root / "missing"), Narrow(target)).error, FileWriteError::Read);
    EXPECT_EQ(ReadFileContents(target), std::string(200000, 'x') + "end") << "a failed copy replaces nothing";
}

TEST_F(WholeFileTest, MovingWithoutReplacingRefusesATakenName) {
    WriteFileContents(root / "staged", "new");
    WriteFileContents(target, "old");
    const platform::FileWriteOutcome refused = platform::MoveIntoPlace(Narrow(root / "staged"), Narrow(target), Existing::Keep);
    EXPECT_EQ(refused.error, FileWriteError::Exists);
    EXPECT_EQ(ReadFileContents(target), "old");
    // A refused move leaves the staged file, which the next call moves with Replace.
    EXPECT_EQ(ReadFileContents(root / "staged"), "new");
    EXPECT_TRUE(platform::MoveIntoPlace(Narrow(root / "staged"), Narrow(target), Existing::Replace).Done());
    EXPECT_EQ(ReadFileContents(target), "new");
    EXPECT_FALSE(fs::exists(root / "staged"));
}

}  // namespace
