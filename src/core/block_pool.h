// Recycled memory blocks of one size for the small objects every record
// makes and drops by the thousand (fields and their values): a freed block
// goes onto a per-thread list and the next object of that size takes it
// back, without a trip through the general allocator. Each thread keeps
// at most kBlock_Pool_Keep blocks of a size and hands the rest back; its
// blocks are freed when the thread ends. A block freed on another thread
// than the one that made it simply joins that thread's list.
//
// Under AddressSanitizer a block on the list is poisoned past its link, so
// a use after free is still caught.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VDO_BLOCK_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VDO_BLOCK_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VDO_BLOCK_POOL_POISON(p, n) ((void)(p), (void)(n))
#define VDO_BLOCK_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vdo {

inline constexpr std::size_t kBlock_Pool_Keep = 4096;

template <std::size_t Size>
class Block_Pool {
 public:
  static void* take() {
    Free_List& list = free_list();
    if (list.head != nullptr) {
      Block* block = list.head;
      list.head = block->next;
      --list.count;
      VDO_BLOCK_POOL_UNPOISON(block, Size);
      return block;
    }
    return ::operator new(Size);
  }

  static void give(void* p) {
    Free_List& list = free_list();
    if (list.count < kBlock_Pool_Keep) {
      Block* block = static_cast<Block*>(p);
      block->next = list.head;
      list.head = block;
      ++list.count;
      VDO_BLOCK_POOL_POISON(reinterpret_cast<char*>(block) + sizeof(Block), Size - sizeof(Block));
      return;
    }
    ::operator delete(p);
  }

 private:
  static_assert(Size >= sizeof(void*), "a block holds the list link while free");
  struct Block {
    Block* next;
  };
  struct Free_List {
    Block* head = nullptr;
    std::size_t count = 0;
    ~Free_List() {
      while (head != nullptr) {
        Block* next = head->next;
        VDO_BLOCK_POOL_UNPOISON(head, Size);
        ::operator delete(head);
        head = next;
      }
    }
  };
  static Free_List& free_list() {
    thread_local Free_List list;
    return list;
  }
};

// Class allocation functions for T: objects of exactly T's size come from
// the pool, those of a larger derived class from the general allocator.
#define VDO_POOLED_ALLOCATION(T)                                                                \
  static void* operator new(std::size_t size) {                                                 \
    return size == sizeof(T) ? ::vdo::Block_Pool<sizeof(T)>::take() : ::operator new(size);     \
  }                                                                                             \
  static void operator delete(void* p, std::size_t size) {                                      \
    if (size == sizeof(T))                                                                      \
      ::vdo::Block_Pool<sizeof(T)>::give(p);                                                    \
    else                                                                                        \
      ::operator delete(p);                                                                     \
  }

}  // namespace vdo
