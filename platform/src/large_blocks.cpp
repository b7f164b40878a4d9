#include "platform/large_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

// The large page of x86-64 and of most 64-bit ARM kernels.
constexpr size_t kLargePage = size_t{2} << 20;

}  // namespace

void* allocate_large_block(size_t bytes) {
    if (bytes < kLargePage) return ::operator new(bytes);
    void* block = ::operator new(bytes, std::align_val_t{kLargePage});
    // Advice only: where large pages are off or unknown the block stays ordinary memory.
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    madvise(block, (bytes + page - 1) / page * page, MADV_HUGEPAGE);
    return block;
}

void free_large_block(void* block, size_t bytes) noexcept {
    if (!block) return;
    // The unsized forms: not every compiler declares the sized ones by default.
    if (bytes < kLargePage) ::operator delete(block);
    else ::operator delete(block, std::align_val_t{kLargePage});
}

}  // namespace platform
