/*
 * Resolves a FILE operand against the current folder.
 */
#include "cli/macro_file.h"

#include "platform/path_text.h"

wxFileName AbsoluteFile(const std::string& operand) {
    wxFileName file(platform::WidePath(operand));
    file.MakeAbsolute();
    return file;
}
