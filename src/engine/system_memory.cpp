#include "engine/system_memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    // A fixed threshold also stops glibc raising it; smaller blocks stay pooled.
    static const bool done = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;
    (void)done;
#endif
}

}  // namespace engine
