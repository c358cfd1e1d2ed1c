#include "transfer/transfer_in_progress.h"

#include <atomic>

namespace {

// Of every session in the program, whichever thread runs it.
std::atomic<int> transfersRunning{0};

}  // namespace

bool TransferInProgress() { return transfersRunning > 0; }

TransferGuard::TransferGuard() { ++transfersRunning; }

TransferGuard::~TransferGuard() { --transfersRunning; }
