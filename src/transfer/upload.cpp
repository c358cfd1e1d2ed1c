#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/file.h>

#include "link/byte_order.h"
#include "link/zarvo.h"
#include "transfer/block_read.h"
#include "transfer/image_layout.h"
#include "transfer/macro_image.h"
#include "transfer/stored_image.h"
#include "transfer/transfer_message.h"
#include "transfer/transfer_in_progress.h"

namespace {

constexpr std::uint32_t UploadGaugeRange = 21000;

// The toolkit logs file errors itself; the user hears of them once, from us.
bool OpenQuietly(wxTempFile& file, const wxString& path) {
    wxLogNull quiet;
    return file.Open(path);
}

// Writes the bytes and renames the temporary file into place.
bool WriteAndCommit(wxTempFile& file, const std::vector<std::uint8_t>& bytes) {
    wxLogNull quiet;
    if (!bytes.empty() && !file.Write(bytes.data(), bytes.size())) return false;
    return file.Commit();
}

bool Fail(const wxString& text, long icon = wxICON_ERROR) {
    ShowTransferMessage(text, wxOK | icon);
    return false;
}

const char* const OpenErrorText = "Error opening file to write";
const char* const WriteErrorText = "Error writing file";

}  // namespace

bool Zarvo::UploadMacro(wxFileName file) {
    const TransferGuard running;
    // Written beside the file and renamed over it at the end, so a failed
    // upload leaves an existing file as it was.
    wxTempFile output;
    if (!OpenQuietly(output, file.GetFullPath())) return Fail(OpenErrorText);

    std::vector<std::uint8_t> received(MacroImageSize);
    Window().SetGaugeValue(0);
    Window().SetGaugeRange(static_cast<int>(UploadGaugeRange));
    std::optional<std::size_t> endMarker;
    for (std::uint32_t block = 0; !endMarker; ++block) {
        const std::size_t at = block * BlockDataSize;
        if (at >= received.size())
            return Fail("No end of macro found in the data read back.\nThe stored macro is damaged; nothing was written.");
        const std::uint32_t wordOffset = block * static_cast<std::uint32_t>(BlockWords);
        const auto request = ReadBlockRequest(wordOffset);
        SendToController(request.data(), request.size());
        BlockReplyBuffer reply;
        switch (ReceiveBlockReply(deviceSocket.get(), reply)) {
            case BlockReply::Refused:
                return Fail(ReceiveErrorText);
            case BlockReply::None:
                return Fail(NoResponseText, wxICON_WARNING);
            case BlockReply::Data:
                break;
        }
        // The buffer holds 256 blocks and the 50 bytes by which a full image can pass them.
        const std::size_t taken = std::min(BlockDataSize, received.size() - at);
        std::memcpy(&received[at], &reply[BlockDataOffset], taken);
        // A marker may start in the previous block.
        const std::size_t searchFrom = at >= MarkerSize - 1 ? at - (MarkerSize - 1) : 0;
        endMarker = FindText(received.data(), at + taken, ImageEndMarker, searchFrom);
        const std::uint32_t storedWords = GetU32(&reply[StoredLengthOffset]);
        const std::uint32_t wordsDone = endMarker ? wordOffset : wordOffset + static_cast<std::uint32_t>(BlockWords);
        // A controller that reports no length leaves the gauge where it is.
        if (storedWords != 0) Window().SetGaugeValue(static_cast<int>(wordsDone * UploadGaugeRange / storedWords));
    }

    const StoredImageContent content = ReadStoredImage(received.data(), *endMarker);
    switch (content.kind) {
        case StoredImageContent::Kind::Empty:
            return WriteAndCommit(output, {}) || Fail(WriteErrorText);
        case StoredImageContent::Kind::Compiled:
            return WriteAndCommit(output, content.bytes) || Fail(WriteErrorText);
        case StoredImageContent::Kind::DamagedSource:
            return Fail("The source stored with the macro is damaged.\nNothing was written.");
        case StoredImageContent::Kind::Source:
            break;
    }
    wxFileName sourceFile(file);
    sourceFile.SetExt("c");
    wxTempFile source;
    if (!OpenQuietly(source, sourceFile.GetFullPath())) return Fail(OpenErrorText);
    // The chosen file is emptied first: when it is the .c file itself, the source is what stays.
    if (!WriteAndCommit(output, {}) || !WriteAndCommit(source, content.bytes)) return Fail(WriteErrorText);
    return true;
}
