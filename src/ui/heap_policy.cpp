#include "ui/heap_policy.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tesmira::ui {

void giveLargeBlocksBackWhenFreed() {
#if defined(__GLIBC__)
    // glibc's own starting value; setting it at all keeps it there.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace tesmira::ui
