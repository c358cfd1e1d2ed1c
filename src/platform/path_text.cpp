#include "platform/path_text.h"

#include <wx/strconv.h>

namespace platform {

std::string NarrowPath(const wxString& path) {
    const wxScopedCharBuffer narrow = path.utf8_str();
    return std::string(narrow.data(), narrow.length());
}

wxString WidePath(const std::string& path) { return wxString::FromUTF8(path.data(), path.size()); }

void UseUtf8FileNames() {
#ifndef _WIN32
    wxConvFileName = &wxConvUTF8;
#endif
}

}  // namespace platform
