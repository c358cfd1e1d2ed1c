#pragma once
// How one session's transfers go: how often a download starts again, and
// who is told of each request's round trip.

#include "link/round_trip_trace.h"

// How often a download may start from DownloadStart when an acknowledgement
// does not come: what a user repeating the command would send.
constexpr int DefaultDownloadAttempts = 3;

struct TransferOptions {
    int downloadAttempts = DefaultDownloadAttempts;  // 1 never starts again
    RoundTripTrace roundTripTrace;                   // nobody when empty
};
