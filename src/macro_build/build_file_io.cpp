#include "macro_build/build_file_io.h"

#include <algorithm>
#include <vector>

#include <wx/file.h>
#include <wx/log.h>

#include "platform/path_text.h"

platform::FileWriteOutcome WriteBuildFile(const wxString& path, const std::string& bytes) {
    return platform::WriteWholeFile(platform::NarrowPath(path), bytes);
}

Outcome BuildFileError(const wxString& path, const platform::FileWriteOutcome& written) {
    if (written.error == platform::FileWriteError::Open) return Outcome::FileErrorAt(path, "Error opening file to write");
    return Outcome::WriteErrorAt(path, written.reason);
}

bool AppendFileBytes(const wxString& path, std::size_t offset, std::size_t maxBytes, std::string& text) {
    wxLogNull quiet;
    wxFile file;
    if (!file.Open(path, wxFile::read)) return false;
    const wxFileOffset length = file.Length();
    if (length <= static_cast<wxFileOffset>(offset) || file.Seek(static_cast<wxFileOffset>(offset)) == wxInvalidOffset)
        return true;
    const std::size_t wanted = std::min(maxBytes, static_cast<std::size_t>(length) - offset);
    std::vector<char> buffer(wanted);
    std::size_t total = 0;
    // A read may return less than asked before the end of the file.
    while (total < wanted) {
        const ssize_t got = file.Read(buffer.data() + total, wanted - total);
        if (got <= 0) break;
        total += static_cast<std::size_t>(got);
    }
    text.append(buffer.data(), total);
    return true;
}
