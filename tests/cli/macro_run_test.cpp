// C macros that zarvo builds and downloads run on the simulated controllers
// as their own code: zarvo monitor shows their values and texts.
#include "cli_fixture.h"

#include <sstream>

#include "transfer/value_csv.h"

namespace {

namespace fs = std::filesystem;

struct CsvRow {
    double seconds = 0;
    std::vector<double> values;  // the eight registers, then the eight floats
};

// The rows after the header; the test fails on a header other than the Plot page's.
std::vector<CsvRow> ReadCsv(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line + "\n", ValueCsvHeader());
    std::vector<CsvRow> rows;
    while (std::getline(lines, line)) {
        std::istringstream cells(line);
        std::string cell;
        CsvRow row;
        std::getline(cells, cell, ',');
        row.seconds = std::stod(cell);
        std::getline(cells, cell, ',');  // the UTC time
        while (std::getline(cells, cell, ',')) row.values.push_back(std::stod(cell));
        EXPECT_EQ(row.values.size(), 16u) << line;
        row.values.resize(16);
        rows.push_back(row);
    }
    return rows;
}

class MacroRunTest : public CliTest {
protected:
    void SetUp() override {
        InstallToolchain();
        const fs::path examples = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain" / "examples";
        for (const char* name : {"counter.c", "ramp.c"}) WriteFile(name, ReadFile(examples / name));
    }
};

TEST_F(MacroRunTest, CounterAndRampRunTheirOwnCodeUnderTheMonitor) {
    Simulator("127.0.0.2");
    Simulator("127.0.0.3");
    ASSERT_EQ(Zarvo({"download", "counter.c", "127.0.0.2"}).exitCode, 0);
    ASSERT_EQ(Zarvo({"download", "ramp.c", "127.0.0.3"}).exitCode, 0);

    // Both watched at once, each monitor started right after its run.
    const std::string zarvo = ZarvoProgram();
    const ZarvoRun both = Run(
        {"/bin/sh", "-c",
         "\"$0\" run 127.0.0.2 && \"$0\" monitor 127.0.0.2 --values --csv --for 15 >counter.csv 2>counter.err &"
         "\"$0\" run 127.0.0.3 && \"$0\" monitor 127.0.0.3 --values --csv --for 4 >ramp.csv 2>ramp.err &"
         "wait",
         zarvo});
    ASSERT_EQ(both.exitCode, 0) << both;

    // The counter's register 0 counts the seconds it has run, float 0 is that in minutes.
    const std::vector<CsvRow> counter = ReadCsv(ReadFile(work / "counter.csv"));
    ASSERT_GE(counter.size(), 14u) << ReadFile(work / "counter.csv");
    for (const CsvRow& row : counter) {
        EXPECT_NEAR(row.values[0], row.seconds, 1.0) << "at " << row.seconds << " s";
        EXPECT_NEAR(row.values[8], row.values[0] / 60.0, 1e-6) << "at " << row.seconds << " s";
    }
    EXPECT_GE(counter.back().values[0], 14);
    const std::string counterTexts = ReadFile(work / "counter.err");
    EXPECT_NE(counterTexts.find("ten seconds"), std::string::npos) << counterTexts;
    EXPECT_EQ(counterTexts.find("Macro running"), std::string::npos) << "the pattern ran: " << counterTexts;

    // The ramp climbs in steps of 2.5 to 100 in its register 1's forty steps.
    const std::vector<CsvRow> ramp = ReadCsv(ReadFile(work / "ramp.csv"));
    ASSERT_FALSE(ramp.empty());
    for (const CsvRow& row : ramp) EXPECT_NEAR(row.values[8], 2.5 * row.values[1], 1e-6) << "at " << row.seconds;
    EXPECT_EQ(ramp.back().values[1], 40);
    EXPECT_EQ(ramp.back().values[8], 100);
    EXPECT_NE(ReadFile(work / "ramp.err").find("ramp at top"), std::string::npos) << ReadFile(work / "ramp.err");

    // Stopped, each main returns, and says what it returned.
    const ZarvoRun stop = Zarvo({"stop", "127.0.0.2"});
    EXPECT_EQ(stop.exitCode, 0) << stop;
    const ZarvoRun status = Zarvo({"status", "127.0.0.2", "--json"});
    EXPECT_EQ(status.Object()["running"], false) << status;
}

}  // namespace
