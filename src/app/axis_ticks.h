#pragma once
// Round values for a value axis: multiples of a step of 1, 2 or 5 times a
// power of ten, each labelled with as many digits as the step needs, in the
// C locale ("-7.05", never "-7.04999"; "2.5e+09" for the very large).

#include <vector>

#include <wx/string.h>

struct AxisTick {
    double value;
    wxString label;
};

// The ticks inside low..high, as many as fit in mostTicks with the finest
// such step; none for an empty or unbounded range.
std::vector<AxisTick> RoundTicks(double low, double high, int mostTicks);
