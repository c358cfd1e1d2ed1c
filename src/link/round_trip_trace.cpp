#include "link/round_trip_trace.h"

std::function<void(const RoundTrip&)> roundTripTrace;
