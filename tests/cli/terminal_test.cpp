// zarvo on a real pseudo-terminal, as a person sees it: status --watch
// redraws its rows in place, a fleet larger than the terminal fits in it,
// colour comes only where it belongs, and piped output carries no escape
// sequence at all.
#include "cli_fixture.h"

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <regex>

#include "support/child_program.h"

namespace {

// What a program wrote to its terminal (both streams), and its exit code.
struct TerminalRun {
    int exitCode = -1;
    std::string bytes;
};

constexpr unsigned short TerminalRows = 40;

// Runs the program on a new pseudo-terminal of 100 columns with exactly the environment.
TerminalRun RunOnTerminal(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                          const std::filesystem::path& folder, unsigned short rows) {
    winsize size{};
    size.ws_row = rows;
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
// was put on, again or not. The cursor goes up no further than the top of
// the terminal's height: the rows above it have scrolled away and stay.
struct Screen {
    std::vector<std::string> rows{1};
    std::size_t row = 0;
    std::size_t column = 0;
    std::size_t rowsWritten = 0;

    explicit Screen(const std::string& bytes, std::size_t height = TerminalRows) {
        static const std::regex escape("^\x1b\\[([0-9;]*)([A-Za-z])");
        for (std::size_t i = 0; i < bytes.size();) {
            const char c = bytes[i];
            std::smatch match;
            const std::string rest = bytes.substr(i, 16);
            if (c == '\x1b' && std::regex_search(rest, match, escape)) {
                const char command = match[2].str()[0];
                const int count = match[1].length() ? std::atoi(match[1].str().c_str()) : 1;
                const std::size_t top = rows.size() > height ? rows.size() - height : 0;
                if (command == 'A') row -= std::min<std::size_t>(row - top, static_cast<std::size_t>(count));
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

    TerminalRun OnTerminal(const std::vector<std::string>& arguments, const std::vector<std::string>& extra = {},
                           unsigned short rows = TerminalRows) const {
        std::vector<std::string> command = {ZarvoProgram()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunOnTerminal(command, Environment(extra), work, rows);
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

// 250 controllers on a terminal of 50 rows, ten of them refusing: the
// progress is a few rows redrawn in place, each failure is printed once above
// them as it happens, and what scrolls up is the failures, the results, the
// messages and the summary, no old drawing.
TEST_F(TerminalTest, AFleetLargerThanTheTerminalFitsInAFewRows) {
    constexpr int Serving = 240;
    constexpr int Refusing = 10;
    constexpr unsigned short Rows = 50;
    BackgroundProgram serving({ZARVO_BIN_DIR "/zarvo-sim", "--bind", "127.1.0.1", "--controllers",
                               std::to_string(Serving), "--serial", "4096"},
                              "listening");
    BackgroundProgram refusing({ZARVO_BIN_DIR "/zarvo-sim", "--bind", "127.2.0.1", "--controllers",
                                std::to_string(Refusing), "--serial", "8192", "--refuse", "download-end:5"},
                               "listening");
    ASSERT_EQ(serving.Problem(), "");
    ASSERT_EQ(refusing.Problem(), "");
    const TerminalRun fleet = OnTerminal({"download", WriteFile("fleet.hnc", MacroBytes(3000, 2)), "--all"}, {}, Rows);
    EXPECT_EQ(fleet.exitCode, 3) << fleet.bytes;
    const Screen screen(fleet.bytes, Rows);

    std::size_t viewRows = 0;
    std::size_t failuresAsTheyHappened = 0;
    std::size_t results = 0;
    std::size_t other = 0;
    for (const std::string& row : screen.NonEmptyRows()) {
        if (row.rfind("in work", 0) == 0 || row.rfind("finished", 0) == 0 || row.rfind("[", 0) == 0)
            ++viewRows;
        else if (std::regex_search(row, std::regex("^127\\.2\\.0\\.[0-9]+ \\(serial 20[0-9A-F]{2}\\): FAILED \\(3\\): ")))
            ++failuresAsTheyHappened;
        else if (std::regex_search(row, std::regex("^127\\.[12]\\.0\\.[0-9]+: (verified|FAILED)")))
            ++results;
        else if (row.rfind("zarvo: ", 0) != 0 && row.rfind("summary: ", 0) != 0)
            ++other;  // neither a message nor the summary
    }
    EXPECT_EQ(viewRows, 3u) << fleet.bytes;
    EXPECT_EQ(failuresAsTheyHappened, static_cast<std::size_t>(Refusing)) << fleet.bytes;
    EXPECT_EQ(results, static_cast<std::size_t>(Serving + Refusing));
    EXPECT_EQ(other, 0u) << fleet.bytes;
    // Drawn more than once, always over itself.
    EXPECT_GT(screen.rowsWritten, screen.NonEmptyRows().size() + 3) << fleet.bytes;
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
