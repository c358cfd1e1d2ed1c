#include <algorithm>

#include "link/device_error_text.h"
#include "link/byte_order.h"
#include "link/flash_message.h"
#include "link/protocol.h"
#include "link/wait.h"
#include "transfer/download.h"
#include "transfer/image_checksum.h"
#include "transfer/image_layout.h"
#include "transfer/macro_image.h"
#include "transfer/transfer_message.h"
#include "transfer/transfer_in_progress.h"

namespace {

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

std::uint32_t MacroKind(WindowSeam& window, const MacroImage& image) {
    if (FindText(image.bytes.data(), image.length, CMacroSignature)) return CMacroKind;
    ShowTransferMessage(window, {OutcomeKind::Notice, "Visual Basic not supported. Please write a C Macro"});
    return BasicMacroKind;
}

// Waits for the acknowledgement of the request just sent. Requests are
// never sent again on their own: the controller refuses a repeated block.
int AwaitAcknowledgement(const DeviceSocket* socket, std::uint32_t msgType, int pollCount, std::uint32_t& code) {
    // Without a socket nothing can answer.
    if (!socket) return NoReply;
    const unsigned attempts = static_cast<unsigned>(pollCount) + 1;
    return socket->AwaitAck(msgType, Deadline::After(AttemptsWaitMilliseconds(attempts)), &code);
}

// Tells the user why the download stopped, and once blocks have been
// written that the controller's macro may now be incomplete.
Outcome TellStop(WindowSeam& window, int reply, std::uint32_t code, bool blocksWritten) {
    const wxString note = blocksWritten ? wxString(IncompleteMacroNote) : wxString();
    if (reply == NegativeReply)
        return EndWith(window, Outcome::RefusedWith(code, wxString(DeviceErrorText(code).c_str(), *wxConvCurrent) + note));
    return ShowTransportMessage(window, {OutcomeKind::NoResponse, NoResponseText + note});
}

// How one pass from DownloadStart to DownloadEnd ended.
struct PassEnd {
    int reply = PositiveReply;  // of the request that ended it
    std::uint32_t code = 0;     // the result code of a refusal
    bool started = false;       // DownloadStart was acknowledged

    // Only a silence after an acknowledged start is worth starting again:
    // a refusal would come again, and a silent start means no controller.
    bool WorthAnotherPass() const { return reply == NoReply && started; }
};

// Sends the image once, from DownloadStart to DownloadEnd, each request
// awaiting its acknowledgement; the gauge shows the blocks.
PassEnd SendImageOnce(const ControllerConnection& connection, const MacroImage& image,
                      const Datagram& start) {
    PassEnd end;
    WindowSeam& window = connection.window;
    const DeviceSocket* socket = connection.deviceSocket.get();
    connection.SendRequest(start.data(), start.size());
    end.reply = AwaitAcknowledgement(socket, DownloadStart, StartPollCount, end.code);
    if (end.reply != PositiveReply) return end;
    end.started = true;

    const std::size_t words = image.length / 2;
    window.SetGaugeRange(static_cast<int>(words / BlockWords + 2), ProgressPass::Download);
    window.SetGaugeValue(1);
    std::uint32_t blockNumber = 1;
    for (std::size_t first = 0; first < words; first += BlockWords, ++blockNumber) {
        const std::size_t count = std::min(BlockWords, words - first);
        DownloadBlockRequest request{blockNumber, static_cast<std::uint32_t>(count), {}};
        for (std::size_t k = 0; k < count; ++k) request.words[k] = GetU16(&image.bytes[2 * (first + k)]);
        const Datagram block = EncodeDownloadBlock(request);
        connection.SendRequest(block.data(), block.size());
        Pause(10, window);
        end.reply = AwaitAcknowledgement(socket, DownloadBlock, BlockPollCount, end.code);
        if (end.reply != PositiveReply) return end;
        window.SetGaugeValue(static_cast<int>(blockNumber + 1));
    }

    static const Datagram request = EncodeShortMessage({DownloadEnd});
    connection.SendRequest(request.data(), request.size());
    end.reply = AwaitAcknowledgement(socket, DownloadEnd, BlockPollCount, end.code);
    window.SetGaugeValue(window.GaugeRange());
    return end;
}

}  // namespace

Outcome SendImage(const ControllerConnection& connection, const MacroImage& image, int attempts) {
    WindowSeam& window = connection.window;
    static const Datagram stop = EncodeShortMessage({StopMacro});
    connection.SendToController(stop.data(), stop.size());
    Pause(5, window);

    const std::size_t words = image.length / 2;
    const Datagram start = EncodeDownloadStart({MacroKind(window, image), static_cast<std::uint32_t>(words),
                                                ImageChecksum(image, words), FileTimeField(image.fileTime)});
    attempts = std::max(1, attempts);
    bool blocksWritten = false;
    for (int attempt = 1;; ++attempt) {
        if (attempt > 1) window.ShowDownloadAttempt(attempt, attempts);
        const PassEnd end = SendImageOnce(connection, image, start);
        blocksWritten = blocksWritten || end.started;
        if (end.reply == PositiveReply) {
            window.DownloadCompleted();
            break;
        }
        if (end.WorthAnotherPass() && attempt < attempts) continue;
        return TellStop(window, end.reply, end.code, blocksWritten);
    }
    Pause(250, window);
    return {};
}
