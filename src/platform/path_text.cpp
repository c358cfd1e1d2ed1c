#include "platform/path_text.h"

#include <wx/strconv.h>

namespace platform {

namespace {

const wxMBConv& PathConversion() {
#ifdef _WIN32
    return wxConvUTF8;
#else
    return *wxConvCurrent;
#endif
}

}  // namespace

std::string NarrowPath(const wxString& path) {
    const wxScopedCharBuffer narrow = path.mb_str(PathConversion());
    return std::string(narrow.data(), narrow.length());
}

wxString WidePath(const std::string& path) { return wxString(path.c_str(), PathConversion()); }

}  // namespace platform
