#include "app/settings_file.h"

#include <string>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "macro_build/build_folder.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"

namespace {

// More than the window could ever have written: such a file is not ours.
constexpr wxFileOffset LargestSettingsFile = 64 * 1024;

std::string ReadSmallFile(const wxString& path) {
    wxLogNull quiet;  // a missing file is the usual first run
    wxFFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path, "rb")) return {};
    const wxFileOffset length = file.Length();
    if (length <= 0 || length > LargestSettingsFile) return {};
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return {};
    return bytes;
}

}  // namespace

wxString SettingsFile::DefaultPath() { return userDataDir + wxFILE_SEP_PATH + "settings.ini"; }

SettingsFile::SettingsFile(wxString path) : path_(std::move(path)) {
    const std::string bytes = ReadSmallFile(path_);
    wxMemoryInputStream in(bytes.data(), bytes.size());
    // A damaged line is left out; the toolkit would tell of it in a box.
    wxLogNull quiet;
    values_ = std::make_unique<wxFileConfig>(in, wxConvUTF8);
    // A value is taken as written: "$HOME" in it stays that text.
    values_->SetExpandEnvVars(false);
}

bool SettingsFile::Save() {
    wxMemoryOutputStream out;
    if (!values_->Save(out, wxConvUTF8)) return false;
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    const wxString folder = wxFileName(path_).GetPath();
    wxLogNull quiet;  // a folder that cannot be made shows in the write that follows
    if (!folder.empty() && !wxFileName::DirExists(folder)) wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return platform::WriteWholeFile(platform::NarrowPath(path_), bytes).Done();
}
