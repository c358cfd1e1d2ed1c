#include "cli/fleet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <wx/stopwatch.h>

#include "cli/progress_bar.h"
#include "platform/executable_path.h"
#include "platform/piped_child.h"
#include "platform/terminal.h"

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);

// One controller served by one child zarvo. The reader thread fills the
// fields under the fleet's lock; the main thread draws them.
struct Member {
    DeviceTarget target;
    platform::PipedChild child;
    std::thread reader;
    int value = 0;
    int range = 0;
    int lastQuarter = -1;  // plain lines: the last quarter printed
    int lastRange = 0;
    std::vector<std::pair<std::string, std::string>> messages;  // level, text: not printed yet
    std::string firstError;
    std::string result;  // the child's result object
    bool finished = false;
    int exitCode = 0;
};

// Reads "progress VALUE RANGE", "message LEVEL TEXT" and "result {...}".
void TakeLine(Member& member, const std::string& line) {
    const std::size_t space = line.find(' ');
    const std::string kind = line.substr(0, space);
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (kind == "progress") {
        char* end = nullptr;
        member.value = static_cast<int>(std::strtol(rest.c_str(), &end, 10));
        member.range = static_cast<int>(std::strtol(end, nullptr, 10));
    } else if (kind == "message") {
        const std::size_t split = rest.find(' ');
        const std::string level = rest.substr(0, split);
        const std::string text = split == std::string::npos ? std::string() : rest.substr(split + 1);
        if (level == "error" && member.firstError.empty()) member.firstError = text;
        member.messages.emplace_back(level, text);
    } else if (kind == "result") {
        member.result = rest;
    }
}

class Fleet {
public:
    Fleet(CommandContext& context, const std::string& file, const std::vector<DeviceTarget>& targets)
        : context_(context),
          file_(file),
          onTerminal_(context.reporter.Mode() == OutputMode::Text && platform::StandardErrorIsTerminal() &&
                      platform::EnableTerminalEscapes()) {
        for (const DeviceTarget& target : targets) {
            members_.push_back(std::make_unique<Member>());
            members_.back()->target = target;
        }
    }

    ExitCode Run() {
        const wxStopWatch clock;
        for (auto& member : members_) Start(*member);
        bool drawn = false;
        for (;;) {
            bool done = true;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                for (auto& member : members_) done = done && member->finished;
                Draw(drawn);
            }
            drawn = true;
            if (done) break;
            std::this_thread::sleep_for(RedrawInterval);
        }
        for (auto& member : members_) member->reader.join();
        return Summarise(clock.Time() / 1000.0);
    }

private:
    void Start(Member& member) {
        const std::vector<std::string> arguments = {platform::ExecutablePath(), context_.options.command, file_,
                                                    member.target.address, "--adapter", member.target.adapter,
                                                    "--report"};
        std::string error;
        if (!member.child.Start(arguments, error)) {
            member.firstError = "cannot start zarvo for this controller: " + error;
            member.exitCode = ToInt(ExitCode::NoResponse);
            member.finished = true;
            member.reader = std::thread([] {});
            return;
        }
        member.reader = std::thread([this, &member] {
            std::string line;
            while (member.child.ReadLine(line)) {
                const std::lock_guard<std::mutex> lock(mutex_);
                TakeLine(member, line);
            }
            const int exitCode = member.child.Wait();
            const std::lock_guard<std::mutex> lock(mutex_);
            member.exitCode = exitCode;
            member.finished = true;
        });
    }

    std::string StateText(const Member& member) const {
        if (!member.finished) return BarText(member.value, member.range);
        if (member.exitCode == 0) return "verified";
        return "FAILED (" + std::to_string(member.exitCode) + ")" +
               (member.firstError.empty() ? "" : ": " + member.firstError);
    }

    // Called under the lock, every redraw.
    void Draw(bool redraw) {
        if (context_.reporter.Mode() != OutputMode::Text) {
            for (auto& member : members_) FlushMessages(*member);
            return;
        }
        if (!onTerminal_) {
            for (auto& member : members_) DrawPlain(*member);
            return;
        }
        // Messages wait for the end: they would tear the bars apart.
        if (redraw) std::fprintf(stderr, "\x1b[%zuA", members_.size());
        for (const auto& member : members_)
            std::fprintf(stderr, "\r\x1b[K%-15s %s\n", member->target.address.c_str(), StateText(*member).c_str());
        std::fflush(stderr);
    }

    void DrawPlain(Member& member) {
        FlushMessages(member);
        if (member.range != member.lastRange) member.lastQuarter = -1;
        member.lastRange = member.range;
        const int quarter = member.range > 0 ? Percent(member.value, member.range) / 25 : -1;
        if (!member.finished && quarter > member.lastQuarter) {
            member.lastQuarter = quarter;
            std::fprintf(stderr, "%s: %d%%\n", member.target.address.c_str(), quarter * 25);
            std::fflush(stderr);
        }
    }

    void FlushMessages(Member& member) {
        for (const auto& [level, text] : member.messages) {
            if (context_.reporter.Mode() == OutputMode::Json)
                std::fprintf(stderr, "%s\n",
                             JsonObject().Add("device", member.target.address).Add("level", level).Add("message", text).Text().c_str());
            else
                std::fprintf(stderr, "zarvo: %s: %s: %s\n", member.target.address.c_str(), level.c_str(), text.c_str());
        }
        std::fflush(stderr);
        member.messages.clear();
    }

    ExitCode Summarise(double seconds) {
        Reporter& reporter = context_.reporter;
        ExitCode first = ExitCode::Done;
        int verified = 0;
        for (auto& member : members_) {
            FlushMessages(*member);
            const ExitCode code = ChildCode(member->exitCode);
            if (code == ExitCode::Done) ++verified;
            if (first == ExitCode::Done) first = code;
            const std::string line = member->target.address + ": " + StateText(*member);
            if (reporter.Mode() == OutputMode::Text) {
                std::printf("%s\n", line.c_str());
            } else if (!member->result.empty()) {
                std::printf("%s\n", member->result.c_str());
            } else {
                std::printf("%s\n", JsonObject()
                                        .Add("device", member->target.address)
                                        .Add("error", member->firstError.empty() ? "zarvo ended without a result"
                                                                                 : member->firstError)
                                        .Add("code", ToInt(code))
                                        .Text()
                                        .c_str());
            }
        }
        const int failed = static_cast<int>(members_.size()) - verified;
        char summary[160];
        std::snprintf(summary, sizeof(summary), "summary: %d verified, %d failed of %zu controllers in %.2f s",
                      verified, failed, members_.size(), seconds);
        reporter.Result(JsonObject()
                            .Add("summary", true)
                            .Add("controllers", static_cast<int>(members_.size()))
                            .Add("verified", verified)
                            .Add("failed", failed)
                            .Add("seconds", seconds),
                        summary);
        std::fflush(stdout);
        return first;
    }

    // A child's exit status as one of ours; a child that crashed had no answer.
    static ExitCode ChildCode(int exitCode) {
        if (exitCode >= 0 && exitCode <= ToInt(ExitCode::FileError)) return static_cast<ExitCode>(exitCode);
        return ExitCode::NoResponse;
    }

    CommandContext& context_;
    std::string file_;
    bool onTerminal_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Member>> members_;
};

}  // namespace

ExitCode RunFleet(CommandContext& context, const std::string& file, const std::vector<DeviceTarget>& targets) {
    Fleet fleet(context, file, targets);
    return fleet.Run();
}
