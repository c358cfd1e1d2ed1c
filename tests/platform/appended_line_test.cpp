// Lines appended to one file by many writers at once: each lands whole, on
// a line of its own, after what was there; a file that cannot be opened is
// an error in the system's words.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/appended_line.h"
#include "support/file_contents.h"
#include "support/temporary_folder.h"

namespace {

// "writer 3 line 17 xxxx...": long enough, for some, that one write of it
// is more than a pipe or a page takes at once.
std::string WriterLine(int writer, int line) {
    const std::size_t fill = static_cast<std::size_t>((writer * 7919 + line * 104729) % 20000);
    return "writer " + std::to_string(writer) + " line " + std::to_string(line) + " " + std::string(fill, 'x') + "\n";
}

TEST(AppendedLineTest, WritersAtOnceAddWholeLinesAfterTheFirst) {
    TemporaryFolder folder{"zarvo-append"};
    const std::string file = folder.File("report.jsonl");
    WriteFileContents(file, "kept\n");
    constexpr int Writers = 8;
    constexpr int Lines = 60;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < Writers; ++writer)
        writers.emplace_back([&, writer] {
            for (int line = 0; line < Lines; ++line) EXPECT_TRUE(platform::AppendLine(file, WriterLine(writer, line)).Done());
        });
    for (std::thread& writer : writers) writer.join();

    std::istringstream lines(ReadFileContents(file));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "kept");
    // Each writer's lines whole and in its own order, whatever came between them.
    std::map<int, int> nextOf;
    int count = 0;
    while (std::getline(lines, line)) {
        int writer = -1;
        int number = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "writer %d line %d", &writer, &number), 2) << line.substr(0, 40);
        ASSERT_EQ(line + "\n", WriterLine(writer, number)) << line.substr(0, 40);
        EXPECT_EQ(number, nextOf[writer]++);
        ++count;
    }
    EXPECT_EQ(count, Writers * Lines);
}

TEST(AppendedLineTest, AFileThatCannotBeOpenedIsRefusedWithTheReason) {
    TemporaryFolder folder{"zarvo-append"};
    for (const std::string& file : {folder.File("no such folder/report.jsonl"), folder.Path().string()}) {
        const platform::FileWriteOutcome appended = platform::AppendLine(file, "line\n");
        EXPECT_EQ(appended.error, platform::FileWriteError::Open) << file;
        EXPECT_FALSE(appended.reason.empty()) << file;
        EXPECT_EQ(platform::CheckAppendable(file).error, platform::FileWriteError::Open) << file;
    }
    // Checking makes a missing file, empty, and leaves one that is there as it was.
    const std::string made = folder.File("made.jsonl");
    EXPECT_TRUE(platform::CheckAppendable(made).Done());
    EXPECT_EQ(ReadFileContents(made), "");
    ASSERT_TRUE(platform::AppendLine(made, "one\n").Done());
    EXPECT_TRUE(platform::CheckAppendable(made).Done());
    EXPECT_EQ(ReadFileContents(made), "one\n");
}

}  // namespace
