#include "transfer/macro_image.h"

#include <wx/filename.h>
#include <wx/log.h>

MacroImage macroImage;
std::size_t& macroImageLength = macroImage.length;
std::string& downloadedFilePath = macroImage.filePath;
wxDateTime& downloadedFileTime = macroImage.fileTime;

wxDateTime ModificationTime(const wxString& path) {
    // A missing file would log an error, which the window shows as a box.
    wxLogNull quiet;
    return wxFileName(path).GetModificationTime();
}
