#pragma once
// The little the window remembers between runs (what the user arranged, such
// as the device list's size and column widths), in one small file in the
// data folder, read and written through the toolkit's file configuration.
// Nothing a command does depends on it.

#include <memory>

#include <wx/fileconf.h>
#include <wx/string.h>

class SettingsFile {
public:
    // The file in the current data folder.
    static wxString DefaultPath();

    // Reads the file; one that is missing, unreadable, too large or damaged
    // gives no values (or only those of its sound lines), and says nothing.
    explicit SettingsFile(wxString path = DefaultPath());

    wxConfigBase& Values() { return *values_; }

    // Writes every value as one whole new file, which replaces the old one
    // only once it is complete (the data folder is made when it is missing);
    // false when it cannot be written, the old file then staying as it was.
    bool Save();

private:
    wxString path_;
    std::unique_ptr<wxFileConfig> values_;
};
