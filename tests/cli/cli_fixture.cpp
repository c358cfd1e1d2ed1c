/*
 * Runs zarvo and other programs as child processes for the tests and hands back their exit code
 * and output. Zarvo puts the program's path before the arguments and passes them to Run, which
 * waits for the end; StartZarvo returns at once, and its caller follows with WaitForText on the
 * output files and EndProcess to collect the process. Both ways build the child's variables in
 * Environment and start it in the work folder. Simulators belong to the fixture and stay until
 * TearDown stops them.
 */
#include "cli_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "support/child_process.h"
#include "support/toolchain_kit_install.h"

namespace fs = std::filesystem;

namespace {

// Every line of the text as a JSON object; the test fails on a line that is none.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> objects;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // With exceptions off, bad text parses to a discarded value that is no object, so the test
        // fails but the remaining lines are still read. A blank line counts as bad too.
        const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(object.is_object()) << "not a JSON object: " << line;
        objects.push_back(object);
    }
    return objects;
}

}  // namespace

std::vector<nlohmann::json> ZarvoRun::Objects() const { return JsonLines(out); }

std::vector<nlohmann::json> ZarvoRun::Messages() const { return JsonLines(err); }

nlohmann::json ZarvoRun::Object() const {
    const std::vector<nlohmann::json> objects = Objects();
    EXPECT_EQ(objects.size(), 1u) << out;
    // With no output this gives a JSON null, so a caller's look-up by key yields null and a failed
    // comparison, not a crash.
    return objects.empty() ? nlohmann::json() : objects.front();
}

std::ostream& operator<<(std::ostream& stream, const ZarvoRun& run) {
    return stream << "exit " << run.exitCode << "\n--- stdout\n" << run.out << "--- stderr\n" << run.err;
}

// The data folder is only named here, not created, so a test can tell from its existence whether
// zarvo used it.
CliTest::CliTest() : home(folder.Path() / "home"), work(folder.Path() / "work"), data(folder.Path() / "data") {
    fs::create_directories(home);
    fs::create_directories(work);
}

void CliTest::TearDown() {
    // A test may have stopped a simulator itself, so Stop has to bear a second call.
    for (auto& simulator : simulators_) simulator->Stop();
}

std::string CliTest::ZarvoProgram() { return std::string(ZARVO_BIN_DIR) + "/zarvo"; }

std::vector<std::string> CliTest::Environment(const std::vector<std::string>& extra) const {
    // The extra entries come first because a look-up from the front takes the first entry of a
    // name.
    std::vector<std::string> environment = extra;
    environment.push_back("HOME=" + home.string());
    environment.push_back("ZARVO_DATA_DIR=" + data.string());
    for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    return environment;
}

ZarvoRun CliTest::Run(const std::vector<std::string>& arguments, const std::vector<std::string>& extra) const {
    const CapturedRun captured = RunCapturingOutput(arguments, Environment(extra), work, folder.Path());
    return {captured.exitCode, captured.output, captured.errors};
}

pid_t CliTest::StartZarvo(const std::vector<std::string>& arguments, const std::string& name, bool ownGroup) const {
    std::vector<std::string> command = {ZarvoProgram()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv and envp point into these strings, so neither vector may change before the spawn.
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = Environment({});
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Truncating lets a test use one name again without finding the earlier run's text.
    for (const auto& [stream, suffix] : {std::pair{1, ".out"}, std::pair{2, ".err"}})
        posix_spawn_file_actions_addopen(&actions, stream, (folder.Path() / (name + suffix)).c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group numbered as the child's own pid, which is what EndProcess
        // signals as -pid.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()), 0);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool CliTest::WaitForText(const std::string& file, const std::string& text, int count,
                          std::chrono::seconds limit) const {
    for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        const std::string written = ReadFile(folder.Path() / file);
        int found = 0;
        // Stepping on by one character counts overlapping matches as well: "aa" is found twice in
        // "aaa".
        for (std::size_t at = written.find(text); at != std::string::npos; at = written.find(text, at + 1)) ++found;
        if (found >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int CliTest::EndProcess(pid_t pid, int signal, bool wholeGroup) {
    kill(wholeGroup ? -pid : pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    // A process killed by SIGKILL, signal 9, gives 137, as in a shell.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

ZarvoRun CliTest::Zarvo(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) const {
    std::vector<std::string> command = {ZarvoProgram()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Run(command, environment);
}

SimServer& CliTest::Simulator(const std::string& address, SimOptions options) {
    options.bindAddress = address;
    // Held by pointer, a simulator stays where it is when the vector grows, so references handed
    // out earlier remain valid.
    simulators_.push_back(std::make_unique<SimServer>(options));
    std::string error;
    EXPECT_TRUE(simulators_.back()->Start(error)) << error;
    return *simulators_.back();
}

std::string CliTest::WriteFile(const std::string& name, const std::string& bytes) const {
    const fs::path path = work / name;
    // The temporary stream closes at the end of this statement, so the bytes are written before a
    // child opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path.string();
}

std::string CliTest::ReadFile(const fs::path& path) const {
    // A file that does not exist reads as empty, which lets WaitForText poll before it is there.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void CliTest::InstallToolchain() const {
    InstallToolchainKit(data, work / "pic32", folder.Path());
}

std::string MacroBytes(std::size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the byte is taken from bits 16 to
        // 23. Seed 0 starts at state 1, steps to 0x41C67EA6 and gives 0xC6.
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}
