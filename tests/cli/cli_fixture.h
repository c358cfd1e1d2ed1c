#pragma once
// zarvo run as a user runs it, as a child process in a throw-away home and
// working folder, against simulated controllers on loopback addresses.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sim_server.h"
#include "support/temporary_folder.h"

struct ZarvoRun {
    int exitCode = -1;
    std::string out;
    std::string err;

    // Every line of standard output as a JSON object; the test fails on a line that is none.
    std::vector<nlohmann::json> Objects() const;
    // Every line of standard error as a JSON object (the messages under --json).
    std::vector<nlohmann::json> Messages() const;
    // The only object of standard output.
    nlohmann::json Object() const;
};

std::ostream& operator<<(std::ostream& stream, const ZarvoRun& run);

class CliTest : public testing::Test {
protected:
    CliTest();
    void TearDown() override;

    // Runs zarvo with the arguments in the working folder; the extra
    // environment entries ("NAME=value") win over the fixture's.
    ZarvoRun Zarvo(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) const;
    // Runs a command line whose first word is the program, such as timeout.
    ZarvoRun Run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) const;
    static std::string ZarvoProgram();
    // Starts zarvo with the arguments in the background, in the working
    // folder, its standard output and error into NAME.out and NAME.err of
    // the scratch folder; its process id. With ownGroup it leads a process
    // group of its own, as a terminal's foreground job does.
    pid_t StartZarvo(const std::vector<std::string>& arguments, const std::string& name, bool ownGroup = false) const;
    // Waits until the scratch folder's file holds the text count times.
    bool WaitForText(const std::string& file, const std::string& text, int count = 1,
                     std::chrono::seconds limit = std::chrono::seconds(120)) const;
    // Sends the signal to the process (with wholeGroup to its process group,
    // as Ctrl-C at a terminal does) and waits for it: its exit code, or 128 +
    // the signal that ended it.
    static int EndProcess(pid_t pid, int signal, bool wholeGroup = false);

    // A simulated controller on the address, served until the test ends.
    SimServer& Simulator(const std::string& address, SimOptions options = {});
    // Writes a file into the working folder; its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::filesystem::path& path) const;
    // The stand-in toolchain, installed where the loader's build looks for it.
    void InstallToolchain() const;

    TemporaryFolder folder{"zarvo-cli"};
    const std::filesystem::path home;
    const std::filesystem::path work;
    const std::filesystem::path data;  // ZARVO_DATA_DIR of every run

private:
    // The fixture's environment entries after the extra ones, which win.
    std::vector<std::string> Environment(const std::vector<std::string>& extra) const;

    std::vector<std::unique_ptr<SimServer>> simulators_;
};

// Bytes that look like nothing in particular, the same for the same seed.
std::string MacroBytes(std::size_t count, unsigned seed);
