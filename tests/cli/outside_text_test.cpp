// Text from outside on the terminal: a controller's messages and file names
// reach it with their control characters shown, as they came with --raw,
// and as they came (in JSON's escapes) with --json.
#include "cli_fixture.h"

#include <atomic>
#include <thread>

#include "cli/terminal_window.h"
#include "cli/visible_text.h"
#include "link/protocol.h"
#include "link/status_message.h"
#include "support/peer_socket.h"

namespace {

// A controller played by hand on its address: it answers every status
// query, and after each program's second one (the first after its
// connect) sends each of its texts as a DeviceText message of its own.
class TalkingController {
public:
    TalkingController(const std::string& address, std::vector<std::string> texts)
        : peer_(address), texts_(std::move(texts)), thread_([this] { Serve(); }) {}
    ~TalkingController() {
        stopping_ = true;
        thread_.join();
    }
    TalkingController(const TalkingController&) = delete;
    TalkingController& operator=(const TalkingController&) = delete;

private:
    void Serve() {
        std::uint16_t asker = 0;
        int queries = 0;
        while (!stopping_) {
            const Bytes request = peer_.Receive(50);
            if (TypeOf(request) != StatusQuery) continue;
            peer_.Reply(EncodeStatusReply({}));
            if (peer_.lastSenderPort != asker) {
                asker = peer_.lastSenderPort;
                queries = 0;
            }
            if (++queries != 2) continue;
            for (const std::string& text : texts_) {
                peer_.Reply(EncodeDeviceText(text));
            }
        }
    }

    PeerSocket peer_;
    std::vector<std::string> texts_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

struct DeviceTextCase {
    const char* name;
    std::string sent;     // the line the controller sends
    std::string decoded;  // the text the loader reads from it
    std::string shown;    // what zarvo shows of it on a terminal
};

TEST_F(CliTest, MonitorShowsTheControllersControlCharactersUnlessRaw) {
    // The fixture runs zarvo in the C locale: a text with bytes above ASCII
    // is read as Latin-1, so each such byte is one character.
    const DeviceTextCase cases[] = {
        {"window title", "\x1b]0;owned\x07", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"clipboard", "\x1b]52;c;ZWNobyBoaQ==\x07", "\x1b]52;c;ZWNobyBoaQ==\x07", "\\x1b]52;c;ZWNobyBoaQ==\\x07"},
        {"cleared screen", "\x1b[2J\x1b[Hcalm", "\x1b[2J\x1b[Hcalm", "\\x1b[2J\\x1b[Hcalm"},
        {"forged verdict", "\x1b[1;32m127.0.0.4: downloaded and verified\x1b[0m",
         "\x1b[1;32m127.0.0.4: downloaded and verified\x1b[0m",
         "\\x1b[1;32m127.0.0.4: downloaded and verified\\x1b[0m"},
        {"bell", "ding\x07", "ding\x07", "ding\\x07"},
        {"carriage return", "harmless\rforged", "harmless\rforged", "harmless\\x0dforged"},
        {"C1 control sequence introducer", "\x9b" "2J", "\xc2\x9b" "2J", "\\u009b2J"},
        {"invalid UTF-8", "bad \xff\xfe", "bad \xc3\xbf\xc3\xbe", "bad \xc3\xbf\xc3\xbe"},
        {"backslash before an escape's look", "\\x1b", "\\x1b", "\\\\x1b"},
    };
    std::vector<std::string> texts;
    for (const DeviceTextCase& each : cases) texts.push_back(each.sent + "\n");
    const TalkingController controller("127.0.0.4", texts);

    const ZarvoRun shown = Zarvo({"monitor", "127.0.0.4", "--for", "0.6"});
    const ZarvoRun raw = Zarvo({"monitor", "127.0.0.4", "--for", "0.6", "--raw"});
    const ZarvoRun json = Zarvo({"monitor", "127.0.0.4", "--for", "0.6", "--json"});
    for (const ZarvoRun* run : {&shown, &raw, &json}) ASSERT_EQ(run->exitCode, 0) << *run;
    const std::vector<std::string> shownLines = Lines(shown.out);
    const std::vector<std::string> rawLines = Lines(raw.out);
    const std::vector<nlohmann::json> objects = json.Objects();
    ASSERT_EQ(shownLines.size(), std::size(cases)) << shown;
    ASSERT_EQ(rawLines.size(), std::size(cases)) << raw;
    ASSERT_EQ(objects.size(), std::size(cases)) << json;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].name);
        EXPECT_EQ(shownLines[k], cases[k].shown);
        EXPECT_EQ(rawLines[k], cases[k].decoded);
        EXPECT_EQ(objects[k]["text"], cases[k].decoded);
    }
    EXPECT_EQ(shown.out.find('\x1b'), std::string::npos) << shown;
}

TEST_F(CliTest, FileNamesShowTheirControlCharacters) {
    Simulator("127.0.0.2");
    const std::string name = "up\x1b]0;owned\x07.hnc";
    const ZarvoRun missing = Zarvo({"download", name, "127.0.0.2"});
    EXPECT_EQ(missing.exitCode, 6) << missing;
    EXPECT_NE(missing.err.find("no such file: up\\x1b]0;owned\\x07.hnc"), std::string::npos) << missing;

    ASSERT_EQ(Zarvo({"download", WriteFile("macro.hnc", MacroBytes(900, 4)), "127.0.0.2"}).exitCode, 0);
    const ZarvoRun upload = Zarvo({"upload", name, "127.0.0.2"});
    EXPECT_EQ(upload.exitCode, 0) << upload;
    EXPECT_NE(upload.out.find("uploaded to " + (work / "up\\x1b]0;owned\\x07.hnc").string()), std::string::npos)
        << upload;
    for (const ZarvoRun* run : {&missing, &upload}) {
        EXPECT_EQ(run->out.find('\x1b'), std::string::npos) << *run;
        EXPECT_EQ(run->err.find('\x1b'), std::string::npos) << *run;
    }
    const ZarvoRun raw = Zarvo({"upload", name, "127.0.0.2", "--force", "--raw"});
    EXPECT_NE(raw.out.find("uploaded to " + (work / name).string()), std::string::npos) << raw;
}

// The build's log grows in pieces cut anywhere, also between the two
// characters of a Windows line end, which is no carriage return of its own.
TEST(TerminalWindow, PassesTheBuildLogsLineEndsWhole) {
    Reporter reporter(OutputMode::Text);
    TerminalWindow window(reporter, false);
    std::string passed;
    window.onBuildText = [&](const std::string& text) { passed += VisibleText(text) + "|"; };
    for (const char* piece : {"first\r", "\nsecond\r", "\r\n", "overwritten\rthird\r\n"}) window.WriteBuildText(piece);
    EXPECT_EQ(passed, "first|\r\nsecond|\\x0d\r\n|overwritten\\x0dthird\r\n|");
    EXPECT_EQ(window.BuildLog(), "first\r\nsecond\r\r\noverwritten\rthird\r\n");
}

struct VisibleCase {
    const char* name;
    std::string text;
    std::string shown;
};

TEST(VisibleText, ShowsWhatCouldDriveTheTerminalAndKeepsTheRest) {
    const VisibleCase cases[] = {
        {"lines, tabs and line-ending carriage returns", "one\ttwo\r\nthree\n", "one\ttwo\r\nthree\n"},
        {"UTF-8", "n\xc3\xb6n \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80", "n\xc3\xb6n \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80"},
        {"C0 controls, DEL and a lone carriage return", std::string("\0\x01\x1b\x7f\r", 5), "\\x00\\x01\\x1b\\x7f\\x0d"},
        {"C1 controls", "\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0", "\\u0080\\u009b\\u009f\xc2\xa0"},
        {"marks that reorder text", "\xe2\x80\xae\xe2\x81\xa6x", "\\u202e\\u2066x"},
        {"bytes of no UTF-8", "\x9b\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe6\x97",
         "\\x9b\\xc0\\xaf\\xed\\xa0\\x80\\xf4\\x90\\x80\\x80\\xe6\\x97"},
        {"Windows paths", "C:\\Users\\me\\\\server\\x.c", "C:\\Users\\me\\\\server\\x.c"},
        {"backslashes before what reads as an escape", "\\x41 \\\\u00e9 \\\x1b", "\\\\x41 \\\\\\\\u00e9 \\\\\\x1b"},
    };
    for (const VisibleCase& each : cases) EXPECT_EQ(VisibleText(each.text), each.shown) << each.name;
}

}  // namespace
