#include "support/shell_program.h"

#include <fstream>

namespace fs = std::filesystem;

void WriteShellProgram(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}
