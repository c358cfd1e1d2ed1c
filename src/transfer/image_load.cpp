#include "transfer/image_load.h"

#include <wx/log.h>

#include "platform/path_text.h"
#include "transfer/image_layout.h"
#include "transfer/transfer_message.h"

namespace {

// Opening a missing file logs an error that the window would show as a second box.
bool OpenQuietly(wxFile& file, const wxString& path) {
    wxLogNull quiet;
    return file.Open(path);
}

}  // namespace

ImageLoad::ImageLoad(WindowSeam& window, MacroImage& image, const std::string& path)
    : window_(window), image_(image), path_(path), chosen_(platform::WidePath(path)) {
    window_.SetGaugeValue(0);
    const wxString widePath = chosen_.GetFullPath();
    if (!OpenQuietly(file_, widePath)) {
        window_.SetProgramText("No File Loaded");
        started_ = EndWith(window_, Outcome::FileErrorAt(widePath, "Error opening file"));
        return;
    }
    busy_.emplace(window_);
    window_.ClearBuildPane();
}

Outcome ImageLoad::TakeSource() {
    const wxFileOffset sourceSize = file_.Length();
    // An upload inflates at most this much, so a larger source could never come back whole.
    if (sourceSize > static_cast<wxFileOffset>(MacroImageSize)) {
        return EndWith(window_, Outcome::FileErrorAt(
            chosen_.GetFullPath(), wxString::Format("Source file too large.\nA C macro can carry at most %d bytes of source.",
                                                    static_cast<int>(MacroImageSize))));
    }
    std::vector<std::uint8_t> sourceBytes(sourceSize > 0 ? static_cast<std::size_t>(sourceSize) : 0);
    const ssize_t read = file_.Read(sourceBytes.data(), sourceBytes.size());
    sourceBytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    // Without its source the macro still runs; the image then has no source block.
    if (!sourceBytes.empty()) CompressSource(sourceBytes.data(), sourceBytes.size(), compressedSource_);
    return {};
}

Outcome ImageLoad::ReadImage(const wxString& builtImage) {
    if (!builtImage.empty()) {
        file_.Close();
        OpenQuietly(file_, builtImage);
    }
    image_.length = 0;
    const wxFileOffset size = file_.IsOpened() ? file_.Length() : wxInvalidOffset;
    if (size <= 0) return Refuse("No Data Found");
    if (ImageLengthFor(static_cast<std::size_t>(size), compressedSource_.size()) > MacroImageSize)
        return Refuse("File Size too large");
    const ssize_t read = file_.Read(image_.bytes.data(), static_cast<std::size_t>(size));
    if (read <= 0) return Refuse("No Data Found");
    image_.length = LayOutImage(image_.bytes.data(), static_cast<std::size_t>(read), compressedSource_);

    image_.filePath = path_;
    image_.fileTime = ModificationTime(chosen_.GetFullPath());
    window_.SetProgramText(chosen_.GetFullName());
    window_.AppendProgramText(wxString::Format("\n\n%d Bytes\n", static_cast<int>(image_.length)));
    // The file may be gone already; an invalid time has no text.
    if (image_.fileTime.IsValid()) window_.AppendProgramText(image_.fileTime.Format("%c"));
    return {};
}

// Refuses the load after the image was given up: no image, nothing for the watch.
Outcome ImageLoad::Refuse(const wxString& text) {
    const Outcome refused = EndWith(window_, {OutcomeKind::FileError, text});
    image_.filePath.clear();
    return refused;
}
