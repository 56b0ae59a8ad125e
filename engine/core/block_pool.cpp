#include "engine/core/block_pool.h"

#include <array>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace engine::detail {

namespace {

// Small blocks come in steps of 16 bytes, so that a small component takes no more room than
// it needs (fewer cache lines for the frame to read); larger ones, and any that ask for more
// than the default alignment, in whole cache lines from line-aligned chunks.
constexpr std::size_t kStep = 16;
constexpr std::size_t kLine = 64;
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kStep;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* cursor = nullptr;  // the unused rest of the newest chunk
  char* end = nullptr;
};

struct Pool {
  std::mutex mutex;
  std::array<SizeClass, kClasses> classes;
};

// Never destroyed: objects freed during static destruction still find their pool.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

bool pooled(std::size_t size, std::size_t align) {
#if defined(ENGINE_BLOCKS_FROM_HEAP)
  (void)size;
  (void)align;
  return false;
#else
  return size > 0 && size <= kLargest && align <= kLine;
#endif
}

std::size_t blockBytes(std::size_t size, std::size_t align) {
  const std::size_t unit = size <= kLine && align <= kStep ? kStep : kLine;
  return (size + unit - 1) / unit * unit;
}

}  // namespace

void* allocateBlock(std::size_t size, std::size_t align) {
  if (!pooled(size, align)) {
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) return ::operator new(size, std::align_val_t(align));
    return ::operator new(size);
  }
  auto& p = pool();
  const std::size_t bytes = blockBytes(size, align);
  std::lock_guard lock(p.mutex);
  SizeClass& c = p.classes[bytes / kStep - 1];
  if (c.free) {
    FreeBlock* b = c.free;
    c.free = b->next;
    return b;
  }
  if (c.cursor == nullptr || static_cast<std::size_t>(c.end - c.cursor) < bytes) {
    // Chunks are kept for the process's life: freed blocks go back to their class's list.
    c.cursor = static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kLine)));
    c.end = c.cursor + kChunkBytes;
  }
  void* b = c.cursor;
  c.cursor += bytes;
  return b;
}

void freeBlock(void* block, std::size_t size, std::size_t align) noexcept {
  if (!block) return;
  if (!pooled(size, align)) {
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
      ::operator delete(block, std::align_val_t(align));
    else
      ::operator delete(block);
    return;
  }
  auto& p = pool();
  const std::size_t bytes = blockBytes(size, align);
  std::lock_guard lock(p.mutex);
  SizeClass& c = p.classes[bytes / kStep - 1];
  auto* b = static_cast<FreeBlock*>(block);
  b->next = c.free;
  c.free = b;
}

}  // namespace engine::detail
