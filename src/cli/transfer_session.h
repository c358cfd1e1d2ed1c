#pragma once
// The download or verify of one controller's session, as zarvo serves a
// controller alone and each controller of a fleet.

#include <wx/filename.h>

#include "cli/command_context.h"
#include "cli/device_target.h"
#include "controller/zarvo.h"

// Serves the session, connected and answering, at the address: loads FILE
// into its image (unless imageLoaded: the image it holds is FILE's already),
// then downloads and verifies (download) or verifies it, and with --run
// starts the macro. Reports the result (naming the controller's serial
// number, when it has one), or the failure, through the context's reporter,
// and keeps what it sent in the context's record; gives the outcome the
// session ended with.
Outcome ServeTransfer(CommandContext& context, Zarvo& session, const std::string& address, const std::string& serial,
                      const wxFileName& file, bool download, bool imageLoaded);

// The controller's serial number where something needs it: JSON results and
// records name the controller by it, and a C source's Mem Specs are kept
// under it. A ready image served for a person to read asks the controller
// nothing more: empty then, unless the scan told it.
std::string SerialWanted(const CliOptions& options, WindowSeam& window, const DeviceTarget& target,
                         const RoundTripTrace& trace, const wxFileName& file);

// The file and the controller's serial number, null while it is not known:
// every result and failure of a download or verify names both.
JsonObject TransferFields(const wxFileName& file, const std::string& serial);

// Starts the macro just downloaded to the session; done when the controller reports it running.
Outcome StartDownloadedMacro(Zarvo& session);
