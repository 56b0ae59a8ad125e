#pragma once
// Memory for components and game objects. The frame walks thousands of them; taken one by one
// from the general heap they land between strings, vectors and life tokens, and every update
// then misses the cache. Blocks of one size here come from the same chunks, one after another,
// so objects created together lie together and the walks read memory in order.
//
// Main thread or not, any thread may allocate and free (a lock guards the free lists).
// Address-sanitizer builds use the general heap so that use-after-free stays visible.

#include <cstddef>
#include <new>

namespace engine::detail {

/// A block of at least `size` bytes aligned to `align`.
void* allocateBlock(std::size_t size, std::size_t align);
/// Returns a block from allocateBlock with the same size and alignment.
void freeBlock(void* block, std::size_t size, std::size_t align) noexcept;

}  // namespace engine::detail

/// Class-scope operator new/delete that take memory from the block pool. Derived classes
/// inherit them; a virtual destructor hands the dynamic type's size back on delete.
#define ENGINE_POOLED_ALLOCATION()                                                                        \
  static void* operator new(std::size_t size) {                                                         \
    return ::engine::detail::allocateBlock(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);                      \
  }                                                                                                      \
  static void* operator new(std::size_t size, std::align_val_t align) {                                 \
    return ::engine::detail::allocateBlock(size, static_cast<std::size_t>(align));                       \
  }                                                                                                      \
  static void operator delete(void* block, std::size_t size) noexcept {                                  \
    ::engine::detail::freeBlock(block, size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);                          \
  }                                                                                                      \
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {         \
    ::engine::detail::freeBlock(block, size, static_cast<std::size_t>(align));                           \
  }
