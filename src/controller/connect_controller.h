#pragma once
// Connecting a controller: the one way every front-end, test and benchmark
// makes a controller the connected one.

#include <string>

// Makes a new controller at the dotted address the connected one, its
// socket on the local adapter whose subnet holds it; the old controller and
// its socket go first. False when no socket could be opened on the adapter:
// the controller stays connected, and its requests end in the transport's
// time-out.
bool ConnectController(const std::string& address, const std::string& adapter);
