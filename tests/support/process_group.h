#pragma once
// Process groups and parents as the system holds them (/proc), to check that
// a build left nothing behind, or to follow what a program started: by ids,
// never by names.

#include <sys/types.h>

#include <vector>

// The process group of the process, or -1 when the system holds no process of that id.
pid_t GroupOf(pid_t pid);

// The parent of the process, or -1 when the system holds no process of that id.
pid_t ParentOf(pid_t pid);

// Every process the system holds, a zombie too.
std::vector<pid_t> AllProcesses();

// Every process of the group that the system still holds, a zombie too.
std::vector<pid_t> MembersOf(pid_t group);
