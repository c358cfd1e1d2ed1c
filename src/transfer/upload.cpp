#include <optional>
#include <vector>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "platform/path_text.h"
#include "platform/whole_file.h"
#include "transfer/image_read_back.h"
#include "transfer/macro_image.h"
#include "transfer/stored_image.h"
#include "transfer/transfer_message.h"
#include "transfer/upload.h"

namespace {

// Whether the file holds exactly the bytes; false when it cannot be read.
bool FileHolds(const wxString& path, const std::vector<std::uint8_t>& bytes) {
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(path) || file.Length() != static_cast<wxFileOffset>(bytes.size())) return false;
    std::vector<std::uint8_t> held(bytes.size());
    if (!held.empty() && file.Read(held.data(), held.size()) != static_cast<ssize_t>(held.size())) return false;
    return held == bytes;
}

const char* const OpenErrorText = "Error opening file to write";

// The file written beside its name, moved into place only when whole.
platform::PendingFile PendingOutput(const wxFileName& file) {
    return platform::PendingFile(platform::NarrowPath(file.GetFullPath()));
}

// Writes the bytes into the file's pending copy and puts it in place.
Outcome WrittenInto(WindowSeam& window, platform::PendingFile& output, const std::uint8_t* bytes, std::size_t length,
                    const wxFileName& file) {
    output.Write(bytes, length);
    const platform::FileWriteOutcome written = output.Commit(platform::Existing::Replace);
    if (written.Done()) return {};
    return EndWith(window, Outcome::WriteErrorAt(file.GetFullPath(), written.reason));
}

// Tells the user why a read-back gave no image; always false.
Outcome FailReadBack(WindowSeam& window, ImageReadBack::Outcome outcome) {
    switch (outcome) {
        case ImageReadBack::Outcome::Refused:
            return EndWith(window, {OutcomeKind::Refused, ReceiveErrorText});
        case ImageReadBack::Outcome::NoReply:
            return EndWith(window, {OutcomeKind::NoResponse, NoResponseText}, wxOK | wxICON_WARNING);
        case ImageReadBack::Outcome::NoEndMarker:
            return EndWith(window, {OutcomeKind::FileError,
                         "No end of macro found in the data read back.\nThe stored macro is damaged; nothing was written."});
        case ImageReadBack::Outcome::Uncertain:
            return EndWith(window, {OutcomeKind::Refused,
                         "The macro read back came back different each time.\nNothing was written; please try again."});
        case ImageReadBack::Outcome::CutShort:
            return EndWith(window, {OutcomeKind::Refused,
                         "The macro read back does not end where the controller's macro size says.\n"
                         "It is damaged or cut short; nothing was written."});
        case ImageReadBack::Outcome::Complete:
            break;
    }
    return {};
}

// True when the existing .c beside the chosen file may be replaced by the
// source: it is missing, holds the same, or the user says so.
Outcome MayReplaceSource(WindowSeam& window, const wxFileName& sourceFile, const wxFileName& chosen, const std::vector<std::uint8_t>& source) {
    // The save dialog has already asked about the chosen file itself.
    if (sourceFile.SameAs(chosen) || !sourceFile.FileExists() || FileHolds(sourceFile.GetFullPath(), source))
        return {};
    const wxString question = wxString::Format(
        "\"%s\" already exists and differs from the source stored with the macro.\nDo you want to replace it?",
        sourceFile.GetFullName());
    // A No keeps the local source and ends the upload with nothing written;
    // the question the user answered was its box.
    const Outcome kept = Outcome::FileErrorAt(sourceFile.GetFullPath(), question);
    return window.Ask(kept, "") ? Outcome() : kept.AsShown();
}

}  // namespace

Outcome UploadImage(const ControllerConnection& connection, const ControllerStatus& status, const wxFileName& file) {
    // Written beside the file and renamed over it at the end, so a failed
    // upload leaves an existing file as it was.
    WindowSeam& window = connection.window;
    platform::PendingFile output = PendingOutput(file);
    if (!output.Outcome().Done()) return EndWith(window, Outcome::FileErrorAt(file.GetFullPath(), OpenErrorText));

    const ImageReadBack image = ReadStoredImageBack(connection, status);
    if (image.outcome != ImageReadBack::Outcome::Complete) return FailReadBack(window, image.outcome);

    const StoredImageContent content = ReadStoredImage(image.bytes.data(), image.endMarker);
    switch (content.kind) {
        case StoredImageContent::Kind::Empty:
        case StoredImageContent::Kind::Compiled:
            return WrittenInto(window, output, image.bytes.data(), content.fileLength, file);
        case StoredImageContent::Kind::DamagedSource:
            return EndWith(window, {OutcomeKind::FileError, "The source stored with the macro is damaged.\nNothing was written."});
        case StoredImageContent::Kind::OversizedSource:
            return EndWith(window, {OutcomeKind::FileError,
                            wxString::Format("The source stored with the macro is too large: more than %d bytes.\n"
                                             "Nothing was written.",
                                             static_cast<int>(MacroImageSize))});
        case StoredImageContent::Kind::Source:
            break;
    }
    wxFileName sourceFile(file);
    sourceFile.SetExt("c");
    // Keeping a newer local source means writing nothing at all.
    const Outcome replace = MayReplaceSource(window, sourceFile, file, content.source);
    if (!replace.Done()) return replace;
    platform::PendingFile source = PendingOutput(sourceFile);
    if (!source.Outcome().Done()) return EndWith(window, Outcome::FileErrorAt(sourceFile.GetFullPath(), OpenErrorText));
    // The chosen file receives the compiled image, unless it is the .c file
    // itself: then the source is what stays.
    const Outcome chosenWritten = sourceFile.SameAs(file)
                                      ? WrittenInto(window, output, content.source.data(), content.source.size(), file)
                                      : WrittenInto(window, output, image.bytes.data(), content.fileLength, file);
    if (!chosenWritten.Done()) return chosenWritten;
    return WrittenInto(window, source, content.source.data(), content.source.size(), sourceFile);
}
