/*
 * Runs the zarvo program as a child process and hands back its exit code and both output streams
 * for the tests to check. Each fixture owns a temporary folder holding the home, working and data
 * folders, and the child's environment points there. Simulated controllers are started on request
 * and kept until the test ends. Tests that build C macros must install the toolchain first, since
 * it goes into the data and working folders of that one fixture.
 */
#include "cli_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/child_process.h"

namespace fs = std::filesystem;

std::vector<nlohmann::json> ZarvoRun::Objects() const {
    std::vector<nlohmann::json> objects;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // With exceptions turned off, a malformed line parses to a discarded value, which is no
        // object, so the test reports the line and goes on instead of throwing.
        const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(object.is_object()) << "not a JSON object: " << line;
        objects.push_back(object);
    }
    return objects;
}

nlohmann::json ZarvoRun::Object() const {
    const std::vector<nlohmann::json> objects = Objects();
    EXPECT_EQ(objects.size(), 1u) << out;
    return objects.empty() ? nlohmann::json() : objects.front();
}

std::ostream& operator<<(std::ostream& stream, const ZarvoRun& run) {
    return stream << "exit " << run.exitCode << "\n--- stdout\n" << run.out << "--- stderr\n" << run.err;
}

// The temporary folder is declared before the three paths and so exists when they are made from
// it. The data folder is only named here, not created.
CliTest::CliTest() : home(folder.Path() / "home"), work(folder.Path() / "work"), data(folder.Path() / "data") {
    fs::create_directories(home);
    fs::create_directories(work);
}

void CliTest::TearDown() {
    for (auto& simulator : simulators_) simulator->Stop();
}

std::string CliTest::ZarvoProgram() { return std::string(ZARVO_BIN_DIR) + "/zarvo"; }

ZarvoRun CliTest::Run(const std::vector<std::string>& arguments, const std::vector<std::string>& extra) const {
    // The extra entries go in first because a lookup by name commonly takes the first match, so a
    // test's own ZARVO_DATA_DIR hides the one added below.
    std::vector<std::string> environment = extra;
    environment.push_back("HOME=" + home.string());
    environment.push_back("ZARVO_DATA_DIR=" + data.string());
    // Little else of the caller's environment reaches the child. Unset names are skipped, as a
    // string cannot be made from a null pointer.
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    const CapturedRun captured = RunCapturingOutput(arguments, environment, work, folder.Path());
    return {captured.exitCode, captured.output, captured.errors};
}

ZarvoRun CliTest::Zarvo(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) const {
    std::vector<std::string> command = {ZarvoProgram()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Run(command, environment);
}

SimServer& CliTest::Simulator(const std::string& address, SimOptions options) {
    options.bindAddress = address;
    // The vector holds pointers, so a reference returned earlier stays valid when more simulators
    // are added.
    simulators_.push_back(std::make_unique<SimServer>(options));
    std::string error;
    EXPECT_TRUE(simulators_.back()->Start(error)) << error;
    return *simulators_.back();
}

std::string CliTest::WriteFile(const std::string& name, const std::string& bytes) const {
    const fs::path path = work / name;
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path.string();
}

std::string CliTest::ReadFile(const fs::path& path) const {
    // A file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void CliTest::InstallToolchain() const {
    const fs::path kit = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain";
    const int exitCode = RunChildProcess({{"/bin/sh", (kit / "install.sh").string(),
                                           (data / "Zarvo").string(), (work / "pic32").string()},
                                          {std::string("PATH=") + std::getenv("PATH")},
                                          work,
                                          folder.Path() / "install.log"});
    ASSERT_EQ(exitCode, 0) << ReadFile(folder.Path() / "install.log");
}

std::string MacroBytes(std::size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        // Unsigned arithmetic wraps, which keeps the sequence the same everywhere. The byte comes
        // from bits 16 to 23, as the lowest bits of such a generator repeat quickly. With seed 0
        // the state goes from 1 to 1103527590, giving the byte 0xC6.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}
