// The rows of the console standard error goes to: its window's height,
// followed when the window changes; the usual 24 when it is no console.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/terminal.h"

namespace {

// A console of its own, and a buffer of it as standard error, while it
// lives; then the console the test came with, if any. (The console Wine
// gives a program whose streams are piped has no buffers to make.)
class ConsoleAsStandardError {
public:
    ConsoleAsStandardError() {
        FreeConsole();
        AllocConsole();
        buffer_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
        SetStdHandle(STD_ERROR_HANDLE, buffer_);
    }
    ~ConsoleAsStandardError() {
        SetStdHandle(STD_ERROR_HANDLE, previous_);
        CloseHandle(buffer_);
        FreeConsole();
        AttachConsole(ATTACH_PARENT_PROCESS);
    }
    ConsoleAsStandardError(const ConsoleAsStandardError&) = delete;
    ConsoleAsStandardError& operator=(const ConsoleAsStandardError&) = delete;

    bool Ready() const { return buffer_ != INVALID_HANDLE_VALUE; }
    bool ShowRows(SHORT rows) {
        const SMALL_RECT window{0, 0, 79, static_cast<SHORT>(rows - 1)};
        return SetConsoleScreenBufferSize(buffer_, {80, 300}) && SetConsoleWindowInfo(buffer_, TRUE, &window);
    }

private:
    HANDLE previous_ = GetStdHandle(STD_ERROR_HANDLE);
    HANDLE buffer_ = INVALID_HANDLE_VALUE;
};

TEST(TerminalRows, AreTheConsoleWindowsHeightAsItChanges) {
    ConsoleAsStandardError console;
    ASSERT_TRUE(console.Ready()) << GetLastError();
    ASSERT_TRUE(console.ShowRows(37)) << GetLastError();
    EXPECT_EQ(platform::TerminalRows(), 37);
    ASSERT_TRUE(console.ShowRows(12)) << GetLastError();
    EXPECT_EQ(platform::TerminalRows(), 12);
}

TEST(TerminalRows, AreTheUsualWhenStandardErrorIsNoConsole) {
    const HANDLE previous = GetStdHandle(STD_ERROR_HANDLE);
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    ASSERT_TRUE(CreatePipe(&reading, &writing, nullptr, 0));
    SetStdHandle(STD_ERROR_HANDLE, writing);
    EXPECT_EQ(platform::TerminalRows(), 24);
    SetStdHandle(STD_ERROR_HANDLE, previous);
    CloseHandle(reading);
    CloseHandle(writing);
}

}  // namespace
