#pragma once
// How many files, sockets among them, the process may hold open at once.

#include <cstddef>

namespace platform {

// Raises the process's own limit of open files to the most the system lets
// it have, so that a socket for every one of many controllers fits; gives
// the limit now in effect. A system that counts no sockets against such a
// limit (Windows) changes nothing and gives the largest number.
std::size_t RaiseOpenFilesLimit();

}  // namespace platform
