#include "transfer/macro_image.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "platform/path_text.h"
#include "seam/window_seam.h"
#include "transfer/image_layout.h"
#include "transfer/transfer_message.h"

MacroImage macroImage;
std::size_t& macroImageLength = macroImage.length;
std::string& downloadedFilePath = macroImage.filePath;
wxDateTime& downloadedFileTime = macroImage.fileTime;

namespace {

// Opening a missing file logs an error that the window would show as a second box.
bool OpenQuietly(wxFile& file, const wxString& path) {
    wxLogNull quiet;
    return file.Open(path);
}

// Builds the C source open in file and replaces it with the compiled image,
// keeping the compressed source for the image's source block. Anything but
// Done when the source cannot be carried or the build failed; nothing is
// loaded then.
Outcome BuildCSource(const wxFileName& source, const CSourceBuild& build, wxFile& file,
                  std::vector<std::uint8_t>& compressedSource) {
    const wxFileOffset sourceSize = file.Length();
    // An upload inflates at most this much, so a larger source could never come back whole.
    if (sourceSize > static_cast<wxFileOffset>(MacroImageSize)) {
        return EndWith(Outcome::FileErrorAt(
            source.GetFullPath(), wxString::Format("Source file too large.\nA C macro can carry at most %d bytes of source.",
                                                   static_cast<int>(MacroImageSize))));
    }
    const BuiltImage image = build(source);
    if (image.path.empty()) return image.outcome;
    std::vector<std::uint8_t> sourceBytes(sourceSize > 0 ? static_cast<std::size_t>(sourceSize) : 0);
    const ssize_t read = file.Read(sourceBytes.data(), sourceBytes.size());
    sourceBytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    // Without its source the macro still runs; the image then has no source block.
    if (!sourceBytes.empty()) CompressSource(sourceBytes.data(), sourceBytes.size(), compressedSource);
    file.Close();
    OpenQuietly(file, image.path);
    return {};
}

// Refuses the load after the image was given up: no image, nothing for the watch.
Outcome RefuseImage(MacroImage& image, const wxString& text) {
    const Outcome refused = EndWith({OutcomeKind::FileError, text});
    image.filePath.clear();
    return refused;
}

// Reads the file into the image and lays it out; anything but Done after telling the user.
Outcome ReadIntoImage(MacroImage& image, wxFile& file, const std::vector<std::uint8_t>& compressedSource) {
    image.length = 0;
    const wxFileOffset size = file.IsOpened() ? file.Length() : wxInvalidOffset;
    if (size <= 0) return RefuseImage(image, "No Data Found");
    if (ImageLengthFor(static_cast<std::size_t>(size), compressedSource.size()) > MacroImageSize)
        return RefuseImage(image, "File Size too large");
    const ssize_t read = file.Read(image.bytes.data(), static_cast<std::size_t>(size));
    if (read <= 0) return RefuseImage(image, "No Data Found");
    image.length = LayOutImage(image.bytes.data(), static_cast<std::size_t>(read), compressedSource);
    return {};
}

}  // namespace

wxDateTime ModificationTime(const wxString& path) {
    // A missing file would log an error, which the window shows as a box.
    wxLogNull quiet;
    return wxFileName(path).GetModificationTime();
}

Outcome LoadImageFile(MacroImage& image, const std::string& path, const CSourceBuild& build) {
    Window().SetGaugeValue(0);
    const wxString widePath = platform::WidePath(path);
    wxFile file;
    if (!OpenQuietly(file, widePath)) {
        Window().SetProgramText("No File Loaded");
        return EndWith(Outcome::FileErrorAt(widePath, "Error opening file"));
    }
    ScopedBusyCursor busy;
    Window().ClearBuildPane();

    const wxFileName chosen(widePath);
    std::vector<std::uint8_t> compressedSource;
    if (chosen.GetExt().Upper() == "C") {
        const Outcome built = BuildCSource(chosen, build, file, compressedSource);
        if (!built.Done()) return built;
    }
    const Outcome read = ReadIntoImage(image, file, compressedSource);
    if (!read.Done()) return read;

    image.filePath = path;
    image.fileTime = ModificationTime(widePath);
    Window().SetProgramText(chosen.GetFullName());
    Window().AppendProgramText(wxString::Format("\n\n%d Bytes\n", static_cast<int>(image.length)));
    // The file may be gone already; an invalid time has no text.
    if (image.fileTime.IsValid()) Window().AppendProgramText(image.fileTime.Format("%c"));
    return {};
}
