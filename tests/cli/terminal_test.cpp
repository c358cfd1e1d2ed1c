// zarvo on a real pseudo-terminal, as a person sees it: status --watch
// redraws its rows in place, colour comes only where it belongs, and piped
// output carries no escape sequence at all.
#include "cli_fixture.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <regex>

namespace {

// What a program wrote to its terminal (both streams), and its exit code.
struct TerminalRun {
    int exitCode = -1;
    std::string bytes;
};

// Runs the program on a new pseudo-terminal of 100 x 40 with exactly the environment.
TerminalRun RunOnTerminal(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                          const std::filesystem::path& folder) {
    winsize size{};
    size.ws_row = 40;
    size.ws_col = 100;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        if (chdir(folder.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    TerminalRun run;
    if (child < 0) return run;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(terminal, buffer, sizeof(buffer));
        if (got > 0) {
            run.bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO: the child and its terminal are gone
        }
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The screen the bytes leave on a terminal, as far as zarvo moves on it:
// text, carriage return, line feed, cursor up, erase to the end of the line
// and colours (which leave no mark). Rows written count every row the text
// was put on, again or not.
struct Screen {
    std::vector<std::string> rows{1};
    std::size_t row = 0;
    std::size_t column = 0;
    std::size_t rowsWritten = 0;

    explicit Screen(const std::string& bytes) {
        static const std::regex escape("^\x1b\\[([0-9;]*)([A-Za-z])");
        for (std::size_t i = 0; i < bytes.size();) {
            const char c = bytes[i];
            std::smatch match;
            const std::string rest = bytes.substr(i, 16);
            if (c == '\x1b' && std::regex_search(rest, match, escape)) {
                const char command = match[2].str()[0];
                const int count = match[1].length() ? std::atoi(match[1].str().c_str()) : 1;
                if (command == 'A') row -= std::min<std::size_t>(row, static_cast<std::size_t>(count));
                if (command == 'K') rows[row].resize(std::min(rows[row].size(), column));
                EXPECT_TRUE(command == 'A' || command == 'K' || command == 'm') << "unexpected escape " << match[0];
                i += static_cast<std::size_t>(match.length(0));
                continue;
            }
            if (c == '\r') {
                column = 0;
            } else if (c == '\n') {
                if (++row == rows.size()) rows.emplace_back();
                column = 0;
            } else {
                if (column == 0) ++rowsWritten;
                std::string& line = rows[row];
                if (line.size() <= column) line.resize(column + 1, ' ');
                line[column++] = c;
            }
            ++i;
        }
    }

    std::vector<std::string> NonEmptyRows() const {
        std::vector<std::string> kept;
        for (const std::string& line : rows)
            if (!line.empty()) kept.push_back(line);
        return kept;
    }
};

bool HasColour(const std::string& bytes) { return std::regex_search(bytes, std::regex("\x1b\\[[0-9;]*m")); }

class TerminalTest : public CliTest {
protected:
    std::vector<std::string> Environment(const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> environment = {"HOME=" + home.string(), "ZARVO_DATA_DIR=" + data.string(),
                                                "TERM=xterm"};
        for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
        environment.insert(environment.end(), extra.begin(), extra.end());
        return environment;
    }

    TerminalRun OnTerminal(const std::vector<std::string>& arguments, const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> command = {ZarvoProgram()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunOnTerminal(command, Environment(extra), work);
    }

    // A controller whose registers move, so that every status differs.
    void RunningSimulator() {
        Simulator("127.0.0.2");
        ASSERT_EQ(Zarvo({"download", WriteFile("stored.hnc", MacroBytes(900, 1)), "127.0.0.2"}).exitCode, 0);
        ASSERT_EQ(Zarvo({"run", "127.0.0.2"}).exitCode, 0);
    }
};

TEST_F(TerminalTest, StatusWatchRedrawsTheSameRowsInPlace) {
    RunningSimulator();
    const TerminalRun watch = OnTerminal({"status", "127.0.0.2", "--watch", "--for", "1.2"});
    ASSERT_EQ(watch.exitCode, 0) << watch.bytes;
    const Screen screen(watch.bytes);
    const std::vector<std::string> rows = screen.NonEmptyRows();
    ASSERT_EQ(rows.size(), 9u) << watch.bytes;
    EXPECT_EQ(rows[0], "device     127.0.0.2");
    EXPECT_EQ(rows[1], "serial     1E240");
    EXPECT_EQ(rows[5], "running    yes");
    // Several frames, each on the same nine rows.
    EXPECT_GE(screen.rowsWritten, 3u * 9u) << watch.bytes;
    EXPECT_EQ(screen.rows.size(), 10u) << watch.bytes;  // the nine, and the cursor's row below
}

TEST_F(TerminalTest, ColourOnlyOnATerminalAndNeverWithNoColor) {
    // No controller answers at this address: an error.
    const TerminalRun coloured = OnTerminal({"status", "127.0.0.9"});
    EXPECT_EQ(coloured.exitCode, 2) << coloured.bytes;
    EXPECT_TRUE(HasColour(coloured.bytes)) << coloured.bytes;

    RunningSimulator();
    // The verdict is painted after the terminal's filter of outside text, which leaves zarvo's own colour be.
    const TerminalRun verdict = OnTerminal({"download", "stored.hnc", "127.0.0.2"});
    EXPECT_NE(verdict.bytes.find("\x1b[1;32mdownloaded and verified\x1b[0m"), std::string::npos) << verdict.bytes;
    EXPECT_EQ(verdict.bytes.find("\\x1b"), std::string::npos) << verdict.bytes;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"status", "127.0.0.9"}, {"status", "127.0.0.2", "--watch", "--for", "0.5"},
          {"download", "stored.hnc", "127.0.0.2"}}) {
        const TerminalRun plain = OnTerminal(arguments, {"NO_COLOR=1"});
        EXPECT_FALSE(HasColour(plain.bytes)) << plain.bytes;
        const ZarvoRun piped = Zarvo(arguments);
        EXPECT_EQ(piped.out.find('\x1b'), std::string::npos) << piped;
        EXPECT_EQ(piped.err.find('\x1b'), std::string::npos) << piped;
    }
}

TEST_F(TerminalTest, MonitorLinesStartWithTheTimeOnATerminalOrWithTime) {
    RunningSimulator();
    const std::regex timed("^[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} Macro running");
    const TerminalRun terminal = OnTerminal({"monitor", "127.0.0.2", "--for", "1.3"});
    bool seen = false;
    for (const std::string& row : Screen(terminal.bytes).NonEmptyRows()) seen = seen || std::regex_search(row, timed);
    EXPECT_TRUE(seen) << terminal.bytes;

    const ZarvoRun piped = Zarvo({"monitor", "127.0.0.2", "--for", "1.3"});
    EXPECT_EQ(piped.out.rfind("Macro running", 0), 0u) << piped;
    const ZarvoRun forced = Zarvo({"monitor", "127.0.0.2", "--for", "1.3", "--time"});
    EXPECT_TRUE(std::regex_search(forced.out, timed)) << forced;
}

}  // namespace
