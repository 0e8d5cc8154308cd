// Blocks of present pages (see present_blocks.h).
#include "distribution/core/present_blocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace vdo {
namespace {

constexpr std::size_t kAhead_Bytes = std::size_t{256} << 10;

}  // namespace

void* Map_Present_Block() {
  if (!kPresent_Blocks_Mapped) return ::operator new(kPresent_Block_Bytes);
  void* block = mmap(nullptr, kPresent_Block_Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap reports failure with MAP_FAILED, which is not a null pointer, so a null test would miss
  // it.
  if (block == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // This is only a hint; when it is refused the block works with ordinary pages.
  madvise(block, kPresent_Block_Bytes, MADV_HUGEPAGE);
#endif
  return block;
}

void Unmap_Present_Block(void* block) {
  if (!kPresent_Blocks_Mapped) {
    ::operator delete(block);
    return;
  }
  munmap(block, kPresent_Block_Bytes);
}

void Make_Present(void* block, std::size_t& present, std::size_t end) {
#ifdef MADV_POPULATE_WRITE
  if (kPresent_Blocks_Mapped) {
    // Whole steps are taken, so `present` may pass `end`: from 0 with an end of 300 KB, two calls
    // bring it to 512 KB, and later requests below that make no call.
    while (present < end && present < kPresent_Block_Bytes) {
      const std::size_t bytes = std::min(kAhead_Bytes, kPresent_Block_Bytes - present);
      madvise(static_cast<char*>(block) + present, bytes, MADV_POPULATE_WRITE);
      present += bytes;
    }
    return;
  }
#endif
  (void)block;
  present = std::max(present, end);
}

O_Present_Arena::~O_Present_Arena() {
  for (void* block : f_blocks) Unmap_Present_Block(block);
  for (void* large : f_large) ::operator delete(large);
}

void* O_Present_Arena::Take(std::size_t bytes, std::size_t align) {
  if (bytes > kPresent_Block_Bytes) {
    // Growing the list before allocating means the push_back cannot throw and lose the new memory.
    f_large.reserve(f_large.size() + 1);
    f_large.push_back(::operator new(bytes));
    return f_large.back();
  }
  // Rounds the offset up to the alignment: 13 with an alignment of 8 gives 16.
  std::size_t at = (f_used + align - 1) & ~(align - 1);
  if (at + bytes > kPresent_Block_Bytes) {
    f_blocks.reserve(f_blocks.size() + 1);
    f_blocks.push_back(Map_Present_Block());
    // The count belongs to the last block only, so it restarts with each new one.
    f_present = 0;
    at = 0;
  }
  f_used = at + bytes;
  Make_Present(f_blocks.back(), f_present, f_used);
  return static_cast<char*>(f_blocks.back()) + at;
}

}  // namespace vdo
