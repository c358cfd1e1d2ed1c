#include "cli/macro_file.h"

#include "transfer/path_text.h"

wxFileName AbsoluteFile(const std::string& operand) {
    wxFileName file(WidePath(operand));
    file.MakeAbsolute();
    return file;
}

std::string NarrowPath(const wxFileName& file) { return NarrowPath(file.GetFullPath()); }
