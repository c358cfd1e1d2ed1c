#pragma once
// The monitor of several controllers at once, between two rounds of zarvo
// watch: one child `zarvo monitor` per controller, its lines labelled with
// the controller's address, until the next save stops them all.

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/command_context.h"
#include "platform/piped_child.h"

class DeviceMonitors {
public:
    explicit DeviceMonitors(CommandContext& context) : context_(context) {}
    ~DeviceMonitors() { Stop(); }
    DeviceMonitors(const DeviceMonitors&) = delete;
    DeviceMonitors& operator=(const DeviceMonitors&) = delete;

    void Start(const std::vector<DeviceTarget>& targets);
    // Ends every monitor and waits for it.
    void Stop();

private:
    struct Monitor {
        DeviceTarget target;
        platform::PipedChild child;
        std::thread reader;
    };
    void Print(const Monitor& monitor, const std::string& line);

    CommandContext& context_;
    std::mutex output_;
    std::vector<std::unique_ptr<Monitor>> monitors_;
};
