#pragma once
// A look at every request's round trip, for a front-end that shows them
// (zarvo --verbose): what went out, what came back, and how long it took.

#include <cstdint>
#include <functional>
#include <string>

struct RoundTrip {
    std::string device;          // dotted address the request went to
    std::uint32_t requestType;   // the request's message type
    std::uint32_t replyType;     // the reply's message type
    double milliseconds;         // from the send to the reply's arrival
    bool polled;                 // taken at a later status poll: the time is an upper bound
};

// Told of each reply from a request's destination; nobody when empty.
using RoundTripTrace = std::function<void(const RoundTrip&)>;
