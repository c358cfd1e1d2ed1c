#include "transfer/transfer_in_progress.h"

namespace {

int transfersRunning = 0;

}  // namespace

bool TransferInProgress() { return transfersRunning > 0; }

TransferGuard::TransferGuard() { ++transfersRunning; }

TransferGuard::~TransferGuard() { --transfersRunning; }
