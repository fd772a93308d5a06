#include "platform/memory.h"

#include <malloc.h>

namespace platform::memory {

namespace {

// A block this large is mapped on its own. Pictures of a screen (1024 x 576 x 4 bytes), decoded
// sounds and movie frames are all above it; letters, strings and records below.
constexpr int kOwnMappingBytes = 256 * 1024;
// The heap's top is given back once this much of it is free.
constexpr int kTrimBytes = 1024 * 1024;

}  // namespace

void Configure() {
    // A fixed threshold also stops the allocator's own raising of it.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kTrimBytes);
}

void GiveBackFreePages() { malloc_trim(0); }

}  // namespace platform::memory
