#include "cli/macro_file.h"

#include <wx/strconv.h>

wxFileName AbsoluteFile(const std::string& operand) {
    wxFileName file(wxString(operand.c_str(), *wxConvCurrent));
    file.MakeAbsolute();
    return file;
}

std::string NarrowPath(const wxFileName& file) {
    return std::string(file.GetFullPath().mb_str(*wxConvCurrent));
}
