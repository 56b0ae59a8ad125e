#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// A component whose body is a byte pattern: a block handed out twice, or too small for its
// type, shows as a neighbour's pattern overwritten.
template <std::size_t Bytes, std::size_t Align = alignof(std::max_align_t)>
class alignas(Align) Filler : public Component {
 public:
  explicit Filler(unsigned char mark) : _mark(mark) { std::memset(_body, mark, Bytes); }
  bool intact() const {
    for (unsigned char b : _body)
      if (b != _mark) return false;
    return true;
  }

 private:
  unsigned char _mark;
  unsigned char _body[Bytes];
};

class BlockPool : public testing_support::EngineTest {};

template <class T>
void churn(const char* label) {
  SCOPED_TRACE(label);
  auto* root = GameObject::create("Root");
  std::vector<T*> kept;
  std::vector<GameObject*> objects;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 40; ++i) {
      auto* o = root->addChild("O");
      auto* c = o->addComponent<T>(static_cast<unsigned char>(objects.size() % 251 + 1));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c) % alignof(T), 0u);
      objects.push_back(o);
      kept.push_back(c);
    }
    // Free every other one; the next round's blocks come back from the freed ones.
    for (std::size_t i = round % 2; i < objects.size(); i += 2) {
      if (!objects[i]) continue;
      destroy(objects[i]);
      objects[i] = nullptr;
      kept[i] = nullptr;
    }
    Engine::tick(0.1f);
    for (T* c : kept) {
      if (c) EXPECT_TRUE(c->intact());
    }
  }
  destroy(root);
  Engine::tick(0.1f);
}

TEST_F(BlockPool, ComponentsOfEverySizeKeepTheirOwnMemoryThroughFreeAndReuse) {
  churn<Filler<1>>("smallest");
  churn<Filler<20>>("a few fields");
  churn<Filler<100>>("several lines");
  churn<Filler<3000>>("beyond the pooled sizes");
  churn<Filler<8, 64>>("line aligned");
  churn<Filler<40, 128>>("aligned beyond a line");
}

TEST_F(BlockPool, AFreedBlockIsHandedOutAgainForAnySizeOfItsClass) {
  // Destroying and creating objects all game long must not grow the pool.
  void* a = detail::allocateBlock(40, 16);
  void* b = detail::allocateBlock(40, 16);
  detail::freeBlock(b, 40, 16);
  void* again = detail::allocateBlock(33, 16);  // rounds to the same block size
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(again, b);
#endif
  detail::freeBlock(again, 33, 16);
  detail::freeBlock(a, 40, 16);
}

}  // namespace
