#pragma once
// Whether a load, build, download, verify or upload is running in any
// session of the program. Timer ticks still run inside the message boxes
// these show, and the downloaded-file watch must not start a download of its
// own in the middle of one: the interrupted operation would resume with a
// replaced image.

#include "platform/clock.h"

bool TransferInProgress();

// Marks a transfer as running for the life of the object; nests. Its pauses
// and waits keep their lengths on Windows too, meanwhile.
class TransferGuard {
public:
    TransferGuard();
    ~TransferGuard();
    TransferGuard(const TransferGuard&) = delete;
    TransferGuard& operator=(const TransferGuard&) = delete;

private:
    platform::FineTimerResolution fineTimer_;
};
