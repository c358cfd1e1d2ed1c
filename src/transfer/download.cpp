#include <algorithm>
#include <cstring>

#include "link/device_error_text.h"
#include "link/message.h"
#include "link/wait.h"
#include "transfer/download.h"
#include "transfer/image_checksum.h"
#include "transfer/image_layout.h"
#include "transfer/macro_image.h"
#include "transfer/transfer_message.h"
#include "transfer/transfer_in_progress.h"

namespace {

constexpr std::uint32_t MacroKindC = 0x0424200A;
constexpr std::uint32_t MacroKindBasic = 0x04242009;
constexpr int StartPollCount = 1000;
constexpr int BlockPollCount = 2000;
constexpr std::uint32_t NoFileTime = 0xFFFFFFFFu;

// The file time as the controller keeps it: whole seconds since 1970 that fit a signed 32-bit value.
std::uint32_t FileTimeField(const wxDateTime& time) {
    if (!time.IsValid()) return NoFileTime;
    const wxLongLong milliseconds = time.GetValue();
    if (milliseconds < 0) return NoFileTime;
    const long long seconds = (milliseconds / 1000).GetValue();
    return seconds < 2147483647LL ? static_cast<std::uint32_t>(seconds) : NoFileTime;
}

std::uint32_t MacroKind() {
    if (FindText(macroImage.data(), macroImageLength, CMacroSignature)) return MacroKindC;
    ShowTransferMessage("Visual Basic not supported. Please write a C Macro");
    return MacroKindBasic;
}

// Waits for the acknowledgement of the request just sent. Requests are
// never sent again: the controller refuses a repeated block.
int AwaitAcknowledgement(const DeviceSocket* socket, std::uint32_t msgType, int pollCount, std::uint32_t& code) {
    static const DeviceSocket closedSocket;
    const unsigned attempts = static_cast<unsigned>(pollCount) + 1;
    return (socket ? *socket : closedSocket)
        .AwaitAck(msgType, Deadline::After(AttemptsWaitMilliseconds(attempts)), &code);
}

// Tells the user why the download stopped, and once blocks have been
// written that the controller's macro may now be incomplete.
void TellStop(int reply, std::uint32_t code, bool blocksWritten) {
    const wxString note = blocksWritten ? wxString(IncompleteMacroNote) : wxString();
    if (reply == NegativeReply) ShowTransferMessage(wxString(DeviceErrorText(code).c_str(), *wxConvCurrent) + note);
    else ShowTransportMessage(NoResponseText + note);
}

// True on a positive acknowledgement; otherwise the user has been told.
bool Acknowledged(const DeviceSocket* socket, std::uint32_t msgType, int pollCount, bool blocksWritten) {
    std::uint32_t code = 0;
    const int reply = AwaitAcknowledgement(socket, msgType, pollCount, code);
    if (reply != PositiveReply) TellStop(reply, code, blocksWritten);
    return reply == PositiveReply;
}

}  // namespace

bool SendImage(const ControllerConnection& connection) {
    const auto stop = MakeRequest<ShortMessageSize>(StopMacro);
    connection.SendToController(stop.data(), stop.size());
    Pause(5);

    const std::size_t words = macroImageLength / 2;
    auto start = MakeRequest<RequestRecordSize>(DownloadStart, MacroKind());
    PutU32(&start[12], static_cast<std::uint32_t>(words));
    PutU32(&start[16], ImageChecksum(words));
    PutU32(&start[20], FileTimeField(downloadedFileTime));
    connection.SendRequest(start.data(), start.size());
    if (!Acknowledged(connection.deviceSocket.get(), DownloadStart, StartPollCount, false)) return false;

    Window().SetGaugeRange(static_cast<int>(words / BlockWords + 2));
    Window().SetGaugeValue(1);
    std::uint32_t blockNumber = 1;
    for (std::size_t first = 0; first < words; first += BlockWords, ++blockNumber) {
        const std::size_t count = std::min(BlockWords, words - first);
        auto block = MakeRequest<BlockMessageSize>(DownloadBlock, blockNumber);
        PutU32(&block[12], static_cast<std::uint32_t>(count));
        std::memcpy(&block[16], &macroImage[2 * first], 2 * count);
        connection.SendRequest(block.data(), block.size());
        Pause(10);
        if (!Acknowledged(connection.deviceSocket.get(), DownloadBlock, BlockPollCount, true)) return false;
        Window().SetGaugeValue(static_cast<int>(blockNumber + 1));
    }

    const auto end = MakeRequest<ShortMessageSize>(DownloadEnd);
    connection.SendRequest(end.data(), end.size());
    std::uint32_t code = 0;
    const int reply = AwaitAcknowledgement(connection.deviceSocket.get(), DownloadEnd, BlockPollCount, code);
    Window().SetGaugeValue(Window().GaugeRange());
    if (reply != PositiveReply) {
        TellStop(reply, code, true);
        return false;
    }
    Pause(250);
    return true;
}
