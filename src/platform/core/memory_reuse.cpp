#include "platform/core/memory_reuse.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace gig::platform {

void keepFreedMemoryForReuse()
{
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    static const bool kept = [] {
        // Blocks below the first are taken from the heap rather than mapped one by one, and the
        // heap gives back only what lies free beyond the second.
        return mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1 && mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024) == 1;
    }();
    (void)kept;
#endif
}

} // namespace gig::platform
