#pragma once
// What the status poll mirrors from a controller: whether it answers, its
// stored macro's state, and the debug values its macro sets.

#include <cstdint>

#include <wx/string.h>

struct ControllerStatus {
    bool online = false;
    bool macroRunning = false;
    bool macroAutorun = false;
    bool macroEnabled = false;
    wxString deviceMacroText;
    std::int32_t debugRegisters[8] = {};
    float debugFloats[8] = {};
    int missedPolls = 0;
    // The stored macro as the last status reply gave it, for front-ends that
    // show numbers rather than deviceMacroText.
    std::uint32_t macroTime = 0;   // seconds since 1970-01-01 00:00 UTC
    std::uint16_t macroWords = 0;  // size in 16-bit words
    unsigned statusReplies = 0;    // status replies taken so far: a fresh one moves it on
};
