// Memory for the large in-memory networks (the bonus run's buffers, the
// code rebuild's rows and texts): blocks of 2 MB, each a mapping of its own
// apart from the heap, backed by one large page where the system offers
// them, whose pages are made present ahead of use, 256 KB in one call,
// rather than by a fault at the first write of each page, which costs
// several times more (a run fills every page it takes, and a network of
// hundreds of thousands of distributors takes tens of megabytes).
//
// Under the address sanitizer a block is an ordinary allocation, so that
// its checks see it.
#pragma once

#include <cstddef>
#include <vector>

namespace vdo {

inline constexpr std::size_t kPresent_Block_Bytes = std::size_t{2} << 20;

// Whether blocks are mappings of their own (not under the address
// sanitizer).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPresent_Blocks_Mapped = false;
#else
inline constexpr bool kPresent_Blocks_Mapped = true;
#endif

// A new block of kPresent_Block_Bytes, no page of it present yet; throws
// std::bad_alloc when the system refuses it.
void* Map_Present_Block();
// Gives a block of Map_Present_Block back to the system.
void Unmap_Present_Block(void* block);
// Makes the block's pages present up to `end` bytes (at most the block's),
// 256 KB a call from `present`, which it advances past `end`; where the
// call is refused, the pages fault in as they are written.
void Make_Present(void* block, std::size_t& present, std::size_t end);

// Room taken in order from such blocks, given back all at once when the
// arena goes. What is placed there is neither constructed nor destroyed by
// the arena.
class O_Present_Arena {
 public:
  O_Present_Arena() = default;
  O_Present_Arena(const O_Present_Arena&) = delete;
  O_Present_Arena& operator=(const O_Present_Arena&) = delete;
  ~O_Present_Arena();

  // `bytes` of room, aligned to `align` (a power of two, at most 64), its
  // pages present; a request larger than a block gets an allocation of its
  // own.
  void* Take(std::size_t bytes, std::size_t align = alignof(std::max_align_t));

 private:
  std::vector<void*> f_blocks;
  std::vector<void*> f_large;   // requests larger than a block
  std::size_t f_used = kPresent_Block_Bytes;  // in the last block
  std::size_t f_present = 0;                  // of the last block
};

}  // namespace vdo
