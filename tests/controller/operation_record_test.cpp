// The record of an operation as the line a report file gets: every field
// there, null where it has no value, and the outcome named by its exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "controller/operation_record.h"
#include "support/file_contents.h"
#include "support/temporary_folder.h"

namespace {

// Fills each field by hand so that the whole line can be compared as one string, which pins the
// order of the keys as well as their values.
TEST(OperationRecordTest, ALineHoldsEveryFieldInItsOrder) {
    OperationRecord record;
    record.serial = "1E240";
    record.device = "127.0.0.2";
    record.adapter = "127.0.0.1";
    record.operation = "download";
    // The file "abc", laid out as the loader does.
    const std::string laidOut = std::string("abc\xFF") + "M@Cr0EnD";
    MacroImage image;
    std::copy(laidOut.begin(), laidOut.end(), image.bytes.begin());
    image.length = laidOut.size();
    // The two image fields measure different things: image_bytes is the laid-out length, 3 + 1 + 8
    // = 12, while image_sha256 is the digest of the three bytes "abc" alone, without the 0xFF and
    // the end mark.
    record.TakeImage(image);
    record.before = StoredMacroState{200, 1700000000};
    record.after = StoredMacroState{3010, 1800000000};
    record.attempts = 2;
    // The quotes and the newline in this text must come out escaped, or the record would no longer
    // be one line of valid JSON. The code 0x17 shows nowhere in the line; exit_code is 3, for the
    // refused kind.
    record.End(Outcome::RefusedWith(0x17, "Error receiving data \"block\"\n"));
    // Set after End, which stamps the current time and would overwrite a fixed one.
    record.time = "2027-01-04T01:02:03.456Z";
    EXPECT_EQ(RecordLine(record),
              "{\"time\":\"2027-01-04T01:02:03.456Z\",\"serial\":\"1E240\",\"device\":\"127.0.0.2\","
              "\"adapter\":\"127.0.0.1\",\"operation\":\"download\","
              "\"image_sha256\":\"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\","
              "\"image_bytes\":12,\"macro_bytes_before\":200,\"macro_time_before\":1700000000,"
              "\"macro_bytes_after\":3010,\"macro_time_after\":1800000000,\"attempts\":2,"
              "\"outcome\":\"refused\",\"exit_code\":3,\"text\":\"Error receiving data \\\"block\\\"\\n\"}\n");
}

TEST(OperationRecordTest, WhatIsNotKnownIsNullAndSuccessHasNoText) {
    OperationRecord record;
    record.operation = "run";
    // The text given here is dropped: a Done outcome is recorded with exit code 0 and an empty
    // text, not null.
    record.End(Outcome(OutcomeKind::Done, "Download Complete"));
    // The time it ended, in UTC, to the millisecond.
    EXPECT_TRUE(std::regex_match(record.time, std::regex(R"(20\d\d-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)"))) << record.time;
    record.time = "T";
    EXPECT_EQ(RecordLine(record),
              "{\"time\":\"T\",\"serial\":null,\"device\":null,\"adapter\":null,\"operation\":\"run\","
              "\"image_sha256\":null,\"image_bytes\":null,\"macro_bytes_before\":null,\"macro_time_before\":null,"
              "\"macro_bytes_after\":null,\"macro_time_after\":null,\"attempts\":null,"
              "\"outcome\":\"done\",\"exit_code\":0,\"text\":\"\"}\n");
}

// The text as zarvo prints it, so that both front-ends write the same line.
TEST(OperationRecordTest, AFailuresTextNamesItsFileAndABuildsExitCode) {
    OperationRecord record;
    record.End(Outcome::WriteErrorAt("/data/kept/report.jsonl", "No space left on device"));
    EXPECT_EQ(record.exitCode, ExitCode::FileError);
    EXPECT_EQ(record.text, "Error writing file report.jsonl (No space left on device): /data/kept/report.jsonl");
    // A second End on the same record replaces the exit code and text of the first.
    record.End(Outcome::BuildFailedWith(2, "BUILD FAILED"));
    EXPECT_EQ(record.exitCode, ExitCode::BuildFailed);
    EXPECT_EQ(record.text, "BUILD FAILED (exit code 2)");
}

TEST(OperationRecordTest, RecordsAppendAfterTheFileAndAFileThatCannotBeWrittenSaysSo) {
    TemporaryFolder folder{"zarvo-record"};
    const std::string file = folder.File("report.jsonl");
    // The earlier line ends in a newline, so the appended record starts on a line of its own.
    WriteFileContents(file, "{\"earlier\":true}\n");
    OperationRecord record;
    record.operation = "stop";
    record.End(ExitCode::NoResponse, "no reply");
    ASSERT_TRUE(AppendRecord(file, record).Done());
    EXPECT_EQ(ReadFileContents(file), "{\"earlier\":true}\n" + RecordLine(record));

    const Outcome refused = AppendRecord(folder.File("missing/report.jsonl"), record);
    EXPECT_EQ(refused.kind, OutcomeKind::FileError);
    // Only the start is compared, since the reason in the brackets comes from the system and its
    // wording may differ. Searching backwards from position 0 can match nowhere but at the very
    // beginning.
    EXPECT_EQ(refused.text.utf8_string().rfind("Error writing file report.jsonl (", 0), 0u) << refused.text;
}

}  // namespace
