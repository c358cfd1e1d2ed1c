#include "platform/heap.h"

#include <cstdlib>  // says which C library this is

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

void UseOneHeapForAllThreads() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 1);
#endif
    // Windows and the other C libraries: nothing to do.
}

}  // namespace platform
