#pragma once
// The monitor of several controllers at once, between two rounds of zarvo
// watch: a session per controller in this process, its lines labelled with
// the controller's address, until the next save stops them all.

#include <atomic>
#include <memory>
#include <vector>

#include "cli/command_context.h"
#include "controller/session_run.h"

class DeviceMonitors {
public:
    explicit DeviceMonitors(CommandContext& context) : context_(context) {}
    ~DeviceMonitors() { Stop(); }
    DeviceMonitors(const DeviceMonitors&) = delete;
    DeviceMonitors& operator=(const DeviceMonitors&) = delete;

    // Starts a monitor for every target and returns at once.
    void Start(const std::vector<DeviceTarget>& targets);
    // Ends every monitor and waits for it; false when one of them ended
    // with its controller silent (or found it so).
    bool Stop();

private:
    // What a monitor prints through, and the sink its session shows on.
    struct Monitor {
        explicit Monitor(const Reporter& parent) : reporter(parent.Mode(), parent.Level(), parent.Outside()) {}
        Reporter reporter;
        TerminalWindow* window = nullptr;
    };

    CommandContext& context_;
    std::atomic<bool> going_{false};
    std::atomic<bool> silent_{false};
    std::vector<std::unique_ptr<Monitor>> monitors_;
    std::unique_ptr<SessionRun> run_;
};
