#pragma once
// What sets the systems the tests run on apart, for the few tests that are
// about one of them: they skip elsewhere and say why.

// True where loopback is a network adapter (POSIX); Windows lists none, and
// the Windows suite scans a test subnet of its own instead.
bool LoopbackIsAnAdapter();

// True when the tests run under Wine, whose sockets are the host's: binding
// an address of no local adapter succeeds there, unlike on Windows itself.
bool RunningUnderWine();

#define ZARVO_SKIP_WITHOUT_LOOPBACK_ADAPTER() \
    if (!LoopbackIsAnAdapter()) GTEST_SKIP() << "loopback is no adapter on this system"
