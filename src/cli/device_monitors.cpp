#include "cli/device_monitors.h"

#include "cli/controller_monitor.h"

void DeviceMonitors::Start(const std::vector<DeviceTarget>& targets) {
    Stop();
    std::vector<SessionTarget> sessions;
    for (const DeviceTarget& target : targets) {
        monitors_.push_back(std::make_unique<Monitor>(context_.reporter));
        Reporter& reporter = monitors_.back()->reporter;
        reporter.SetDevice(target.address);
        sessions.push_back({target.address, target.adapter, target.serial,
                            TransferOptionsOf(context_.options, reporter), context_.build, nullptr});
    }
    going_ = true;
    // A monitor's sink is made on its session's thread; the session reads it only there.
    const auto sinks = [this](std::size_t index) -> std::shared_ptr<WindowSeam> {
        Monitor& monitor = *monitors_[index];
        auto window = std::make_shared<TerminalWindow>(monitor.reporter, context_.options.force);
        monitor.window = window.get();
        return window;
    };
    const auto follow = [this](Zarvo& session, std::size_t index) {
        Monitor& monitor = *monitors_[index];
        CommandContext member{context_.options, monitor.reporter, *monitor.window, session.transferOptions,
                              session.buildInputs};
        Outcome ended = session.AwaitStatus();
        if (ended.Done())
            ended = MonitorController(member, session, monitor.reporter.Device(), true, [this] { return going_.load(); });
        if (!ended.Done()) {
            monitor.reporter.Fail(Failure(ended));
            silent_ = true;
        }
        return ended;
    };
    run_ = std::make_unique<SessionRun>(std::move(sessions), SessionStaging{}, sinks, follow);
    run_->Start();
}

bool DeviceMonitors::Stop() {
    going_ = false;
    run_.reset();
    monitors_.clear();
    return !silent_.exchange(false);
}
