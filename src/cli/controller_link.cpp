#include "cli/controller_link.h"

#include "controller/connect_controller.h"
#include "link/wait.h"
#include "transfer/transfer_message.h"

bool ConnectTarget(const DeviceTarget& target, Failure& failure) {
    if (ConnectController(target.address, target.adapter)) return true;
    failure = {ExitCode::NoResponse, "cannot open a socket on the local address " + target.adapter};
    return false;
}

bool AwaitStatus(TerminalWindow& window, const std::function<bool(const Zarvo&)>& reached, Failure& failure) {
    Zarvo& controller = *currentController;
    const Deadline deadline = Deadline::After(StatusTimeoutMilliseconds);
    bool answered = false;
    for (;;) {
        const unsigned repliesBefore = controller.statusReplies;
        controller.PollStatus();
        if (window.FirstFailure()) {
            failure = *window.FirstFailure();
            return false;
        }
        if (controller.statusReplies != repliesBefore) {
            answered = true;
            if (reached(controller)) return true;
        }
        if (deadline.Passed()) break;
        // The window's pace: the controller is asked no more often than by the window.
        Pause(StatusIntervalMilliseconds);
    }
    failure = answered ? Failure{ExitCode::NoResponse, "the controller did not reach the asked state in time"}
                       : Failure{ExitCode::NoResponse, NoResponseText};
    return false;
}
