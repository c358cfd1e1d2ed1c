#pragma once
// A child program whose standard output the parent reads line by line: the
// simulator of zarvo test, the toolchain kit's installer.

#include <string>
#include <vector>

#ifdef _WIN32
#include <cstdint>
#else
#include <sys/types.h>
#endif

namespace platform {

// What the child reads: nothing, or a pipe whose end (the parent closing it,
// or ending) the child takes as the sign to end.
enum class ChildInput { Empty, Piped };
// Where the child's standard error goes: to the parent's, or into the same
// pipe as its output, so that the parent reads both as one stream of lines.
enum class ChildErrors { Inherited, WithOutput };

class PipedChild {
public:
    PipedChild() = default;
    ~PipedChild();
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    // Starts the program with the arguments (arguments[0] is the program's
    // path) and the parent's environment; its standard input is empty or a
    // pipe the parent holds, its standard error the parent's or its output
    // pipe. False with the system's reason when it cannot be started.
    bool Start(const std::vector<std::string>& arguments, std::string& error,
               ChildInput input = ChildInput::Empty, ChildErrors errors = ChildErrors::Inherited);
    // Ends the child's standard input: it reads the end of its input.
    void CloseInput();
    // The next line of the child's output, without its line end; false once
    // the child has closed its output.
    bool ReadLine(std::string& line);
    // Waits for the child to end: its exit code, or 128 + the signal that ended it.
    int Wait();
    // Asks the child to end (SIGTERM on POSIX, which zarvo takes as Ctrl-C;
    // on Windows it is ended at once). Wait still collects it.
    void Stop();
    // The system's id of the child while it has not been waited for; 0 otherwise.
    unsigned long ProcessId() const;

private:
    bool ReadMore();

    std::string pending_;
    bool ended_ = false;
#ifdef _WIN32
    void* output_ = nullptr;  // read end of the output pipe
    void* input_ = nullptr;   // write end of the input pipe
    void* process_ = nullptr;
#else
    int output_ = -1;
    int input_ = -1;
    pid_t process_ = -1;
#endif
};

}  // namespace platform
