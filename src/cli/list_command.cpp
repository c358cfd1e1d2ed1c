/*
 * Scans the network once and reports each controller found, as a table row for people and as a
 * JSON object for scripts. Operands are refused before the scan starts, and a failed scan ends the
 * command before anything is listed. Lost replies are judged last, so the rows that were heard
 * come out even when the exit code is then a failure.
 */
#include <cstdio>

#include "cli/commands.h"
#include "discovery/discover_devices.h"

ExitCode RunList(CommandContext& context) {
    if (!context.options.operands.empty())
        return context.reporter.Fail({ExitCode::Usage, "list takes no operands: " + context.options.operands[0]});
    ScanNotes notes;
    std::vector<DeviceInfo> devices;
    const Outcome scanned = ScanNetwork(context.window, devices, &notes);
    if (!scanned.Done()) return context.reporter.Fail(Failure(scanned));
    ReportScanNotes(context.reporter, notes);
    // As the device list says it: an empty table alone reads as a fault of zarvo's.
    if (devices.empty() && notes.lostReplies == 0) context.reporter.Message(MessageLevel::Info, "no controller answered");
    if (context.reporter.Mode() == OutputMode::Text) {
        // The widths here repeat those of the row format below; change both together or the
        // headings no longer stand over their columns.
        char header[128];
        std::snprintf(header, sizeof(header), "%-16s %-16s %-9s %s", "ADAPTER", "ADDRESS", "SERIAL", "HARDWARE");
        context.reporter.Text(std::string(header) + "\n");
    }
    for (const DeviceInfo& device : devices) {
        const auto& texts = device.texts;
        char row[128];
        // The widths are minimums, and snprintf cuts the row at 127 characters. With the first
        // three texts within their widths, 44 characters are used and 83 remain for the hardware
        // text. The JSON object takes the texts uncut.
        std::snprintf(row, sizeof(row), "%-16s %-16s %-9s %s", texts[AdapterIpText].c_str(),
                      texts[IpAddressText].c_str(), texts[SerialNumberText].c_str(), texts[HardwareText].c_str());
        context.reporter.Result(JsonObject()
                                    .Add("adapter", texts[AdapterIpText])
                                    .Add("address", texts[IpAddressText])
                                    .Add("serial", texts[SerialNumberText])
                                    .Add("hardware", texts[HardwareText]),
                                row);
    }
    // The rows heard are listed all the same; a script learns by the code that some may be missing.
    if (notes.lostReplies > 0)
        return context.reporter.Fail({ExitCode::NoResponse, LostRepliesNotice(notes.lostReplies)},
                            JsonObject().Add("lost_replies", static_cast<long long>(notes.lostReplies)));
    return ExitCode::Done;
}
