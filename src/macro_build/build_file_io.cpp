#include "macro_build/build_file_io.h"

#include <vector>

#include <wx/file.h>
#include <wx/log.h>

bool WriteBuildFile(const wxString& path, const std::string& bytes) {
    wxLogNull quiet;
    wxFile file;
    if (!file.Create(path, true)) return false;
    file.Write(bytes.data(), bytes.size());
    return true;
}

bool AppendFileStart(const wxString& path, std::size_t maxBytes, std::string& text) {
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(path, wxFile::read)) return false;
    std::vector<char> buffer(maxBytes);
    std::size_t total = 0;
    // A read may return less than asked before the end of the file.
    while (total < maxBytes) {
        const ssize_t got = file.Read(buffer.data() + total, maxBytes - total);
        if (got <= 0) break;
        total += static_cast<std::size_t>(got);
    }
    text.append(buffer.data(), total);
    return true;
}
