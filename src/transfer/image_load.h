#pragma once
// The load of a macro file into an image, in the steps between which a C
// source is built: the user sees the same whether the file chosen is an
// image or a C source built into one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "seam/outcome.h"
#include "seam/window_seam.h"
#include "transfer/macro_image.h"

class ImageLoad {
public:
    // Sets the gauge to 0 and opens the file chosen; when it cannot be
    // opened, says so ("No File Loaded" in the program box). Once it is open
    // the busy cursor shows for as long as the load lasts, and the build pane
    // is cleared for a build.
    ImageLoad(WindowSeam& window, MacroImage& image, const std::string& path);
    ImageLoad(const ImageLoad&) = delete;
    ImageLoad& operator=(const ImageLoad&) = delete;

    // Done once the file chosen is open.
    const Outcome& Started() const { return started_; }
    const wxFileName& Chosen() const { return chosen_; }

    // Reads the file chosen as a C source, compressed for the image's source
    // block (without one when it does not compress). A source larger than an
    // upload gives back is refused: nothing is loaded then.
    Outcome TakeSource();

    // Reads the file chosen, or the image built from it, into the image, the
    // source taken laid out behind it; records the file chosen for the watch
    // and shows it in the program box. Anything but Done after telling the user.
    Outcome ReadImage(const wxString& builtImage = {});

private:
    Outcome Refuse(const wxString& text);

    WindowSeam& window_;
    MacroImage& image_;
    std::string path_;
    wxFileName chosen_;
    wxFile file_;
    Outcome started_;
    std::optional<ScopedBusyCursor> busy_;
    std::vector<std::uint8_t> compressedSource_;
};
