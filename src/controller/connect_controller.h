#pragma once
// Connecting a controller: the one way every front-end, test and benchmark
// makes a controller the connected one.

#include <string>

#include "macro_build/build_inputs.h"
#include "seam/outcome.h"
#include "seam/window_seam.h"
#include "transfer/transfer_options.h"

// Makes a new controller at the dotted address the connected one, its
// socket on the local adapter whose subnet holds it, reporting to the
// window, with how its transfers go and what its builds are made from; the
// old controller and its socket go first. No response when no socket could be opened on the adapter: the
// controller stays connected, and its requests end in the transport's
// time-out.
Outcome ConnectController(WindowSeam& window, const std::string& address, const std::string& adapter,
                          TransferOptions transfer = {}, BuildInputs build = {});
