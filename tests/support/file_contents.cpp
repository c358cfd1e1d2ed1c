#include "support/file_contents.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string ReadFileContents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteFileContents(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.write(contents.data(), static_cast<std::streamsize>(contents.size())))
        throw std::runtime_error("cannot write " + path.string());
}
