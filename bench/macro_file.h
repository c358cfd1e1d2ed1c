#pragma once
// A macro file for the benchmarks: the given number of bytes carrying the
// C macro signature, in a temporary file the caller removes.

#include <cstddef>
#include <string>

std::string WriteImageFile(std::size_t size);
