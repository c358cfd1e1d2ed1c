#pragma once
// The C library's heap in a window program whose other threads are the
// toolkit's own and allocate little: glibc gives every thread that allocates
// a heap of its own, mostly empty, but resident all the same.

namespace platform {

// Every thread allocates from the one heap. Called before any thread starts.
void UseOneHeapForAllThreads();

}  // namespace platform
