#pragma once
// A /bin/sh program written for a test, made executable: a stand-in tool or
// interpreter. POSIX only: a test that uses one stays out of the Windows suite.

#include <filesystem>
#include <string>

void WriteShellProgram(const std::filesystem::path& path, const std::string& body);
