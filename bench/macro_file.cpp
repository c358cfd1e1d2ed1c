#include "macro_file.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <wx/filename.h>

std::string WriteImageFile(std::size_t size) {
    const std::string path(wxFileName::CreateTempFileName("zarvo-bench").mb_str());
    std::vector<char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
    const std::string signature = "ZARVO+_+_+MACRO";
    std::copy(signature.begin(), signature.end(), bytes.begin());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}
