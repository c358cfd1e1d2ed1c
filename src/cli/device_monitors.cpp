#include "cli/device_monitors.h"

#include <cstdio>

#include "platform/executable_path.h"
#include "platform/terminal.h"

void DeviceMonitors::Start(const std::vector<DeviceTarget>& targets) {
    const bool json = context_.reporter.Mode() == OutputMode::Json;
    // A JSON line carries the time only when asked; a person at a terminal sees it anyway.
    const bool timed = context_.options.time || (!json && platform::StandardOutputIsTerminal());
    for (const DeviceTarget& target : targets) {
        monitors_.push_back(std::make_unique<Monitor>());
        Monitor& monitor = *monitors_.back();
        monitor.target = target;
        std::vector<std::string> arguments = {platform::ExecutablePath(), "monitor", target.address,
                                              "--adapter", target.adapter};
        if (json) arguments.push_back("--json");
        if (timed) arguments.push_back("--time");
        // The child shows the controller's text as this zarvo would; its lines are printed as they come.
        if (context_.reporter.Outside() == OutsideText::Raw) arguments.push_back("--raw");
        std::string error;
        if (!monitor.child.Start(arguments, error)) {
            context_.reporter.Message(MessageLevel::Warning, "cannot monitor " + target.address + ": " + error);
            continue;
        }
        monitor.reader = std::thread([this, &monitor] {
            std::string line;
            while (monitor.child.ReadLine(line)) Print(monitor, line);
        });
    }
}

void DeviceMonitors::Print(const Monitor& monitor, const std::string& line) {
    const std::lock_guard<std::mutex> lock(output_);
    // JSON lines name their device already.
    if (context_.reporter.Mode() == OutputMode::Json)
        std::printf("%s\n", line.c_str());
    else
        std::printf("%s: %s\n", monitor.target.address.c_str(), line.c_str());
    std::fflush(stdout);
}

void DeviceMonitors::Stop() {
    for (auto& monitor : monitors_) monitor->child.Stop();
    for (auto& monitor : monitors_) {
        if (monitor->reader.joinable()) monitor->reader.join();
        monitor->child.Wait();
    }
    monitors_.clear();
}
