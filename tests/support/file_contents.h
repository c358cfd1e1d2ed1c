// Whole-file reads and writes for the tests.
#pragma once

#include <filesystem>
#include <string>

std::string ReadFileContents(const std::filesystem::path& path);
void WriteFileContents(const std::filesystem::path& path, const std::string& contents);
