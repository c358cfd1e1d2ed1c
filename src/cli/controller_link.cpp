#include "cli/controller_link.h"

#include "controller/connect_controller.h"
#include "link/wait.h"
#include "transfer/program_control.h"
#include "transfer/transfer_message.h"

bool ConnectTarget(const DeviceTarget& target, Failure& failure) {
    if (ConnectController(target.address, target.adapter)) {
        // Its Mem Specs are kept under its serial number, when a scan told it.
        currentController->serialNumber = target.serial;
        return true;
    }
    failure = {ExitCode::NoResponse, "cannot open a socket on the local address " + target.adapter};
    return false;
}

namespace {

// Where a wait for the status stands after the datagrams just taken.
enum class StatusWait { Going, Reached, Failed };

}  // namespace

bool AwaitStatus(TerminalWindow& window, const std::function<bool(const Zarvo&)>& reached, Failure& failure) {
    Zarvo& controller = *currentController;
    const Deadline deadline = Deadline::After(StatusTimeoutMilliseconds);
    bool answered = false;
    const auto take = [&](bool askAgain) {
        const unsigned repliesBefore = controller.statusReplies;
        if (askAgain) controller.PollStatus();
        else PollControllerStatus(controller, controller, false);
        if (window.FirstFailure()) return StatusWait::Failed;
        if (controller.statusReplies == repliesBefore) return StatusWait::Going;
        answered = true;
        return reached(controller) ? StatusWait::Reached : StatusWait::Going;
    };
    StatusWait state = take(true);
    while (state == StatusWait::Going && !deadline.Passed()) {
        // The window's pace: the controller is asked no more often than by the
        // window, but a reply is taken the moment it lands.
        const Deadline nextQuery = Deadline::After(StatusIntervalMilliseconds);
        while (state == StatusWait::Going && WaitForDatagram(controller.deviceSocket->handle, nextQuery))
            state = take(false);
        if (state != StatusWait::Going) break;
        // A socket that could not be opened has nothing to wait for, but the pace is the same.
        Pause(static_cast<unsigned>(nextQuery.RemainingMicroseconds() / 1000));
        state = take(true);
    }
    if (state == StatusWait::Reached) return true;
    if (state == StatusWait::Failed) failure = *window.FirstFailure();
    else if (answered) failure = {ExitCode::NoResponse, "the controller did not reach the asked state in time"};
    else failure = {ExitCode::NoResponse, NoResponseText};
    return false;
}
