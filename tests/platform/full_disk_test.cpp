// A full disk is an error like any other: the write says so in the system's
// words, an older file stays as it was, and no half-written file is left.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/appended_line.h"
#include "platform/whole_file.h"
#include "support/file_contents.h"
#include "support/full_disk.h"
#include "support/temporary_folder.h"

namespace {

TEST(FullDiskWrite, FailsWithTheReasonAndLeavesTheOldFileAndNothingElse) {
    TemporaryFolder folder{"zarvo-full-disk"};
    FullDisk disk(folder.Path() / "disk");
    ZARVO_SKIP_WITHOUT_FULL_DISK(disk);
    const std::string file = (disk.Folder() / "kept.txt").string();
    ASSERT_TRUE(platform::WriteWholeFile(file, "as it was").Done());
    disk.Fill();

    const platform::FileWriteOutcome written = platform::WriteWholeFile(file, std::string(10000, 'n'));
    EXPECT_EQ(written.error, platform::FileWriteError::Write);
    EXPECT_EQ(written.reason, std::strerror(ENOSPC));
    EXPECT_EQ(ReadFileContents(file), "as it was");
    EXPECT_EQ(disk.Entries(), std::vector<std::string>{"kept.txt"});
}

// A line that does not fit is taken back whole: the file keeps its lines
// and no part of the new one, and the next writer starts on a line of its own.
TEST(FullDiskAppend, FailsWithTheReasonAndLeavesTheLinesBefore) {
    TemporaryFolder folder{"zarvo-full-disk"};
    FullDisk disk(folder.Path() / "disk");
    ZARVO_SKIP_WITHOUT_FULL_DISK(disk);
    const std::string file = (disk.Folder() / "report.jsonl").string();
    ASSERT_TRUE(platform::AppendLine(file, "first\n").Done());
    disk.Fill();

    const platform::FileWriteOutcome appended = platform::AppendLine(file, std::string(20000, 'n') + "\n");
    EXPECT_EQ(appended.error, platform::FileWriteError::Write);
    EXPECT_EQ(appended.reason, std::strerror(ENOSPC));
    EXPECT_EQ(ReadFileContents(file), "first\n");
}

}  // namespace
