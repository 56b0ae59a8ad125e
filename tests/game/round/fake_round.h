#pragma once
// A stand-in for the round controller as a card sees it: a call order, calls made on demand,
// the tuning table, and a record of what the card reported. Delayed calls wait until the test
// runs them.

#include <algorithm>
#include <functional>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "game/round/bingo_board.h"

namespace round_test {

using com::ostrevan::round::BingoBoard;
using com::ostrevan::round::BingoSettings;

struct FakeRound : BingoBoard::Host {
  std::vector<int> balls;
  int call = 0;
  std::vector<int> called;
  BingoSettings settings;
  bool interactable = true;

  int xpGains = 0;
  std::vector<int> numbersWon;
  std::vector<std::pair<bool, int>> bingos;  // (self, board)
  std::vector<BingoBoard::SpecialPatterns> patterns;
  std::vector<std::pair<float, std::function<void()>>> timers;

  FakeRound() {
    balls.resize(75);
    std::iota(balls.begin(), balls.end(), 1);
  }

  /// Puts these numbers first in the call order (the rest keep their relative order).
  void callOrderStartingWith(const std::vector<int>& first) {
    std::vector<int> order = first;
    for (int n = 1; n <= 75; ++n)
      if (std::find(first.begin(), first.end(), n) == first.end()) order.push_back(n);
    balls = order;
  }
  void callBalls(int n) {
    for (int i = 0; i < n; ++i) called.push_back(balls[static_cast<std::size_t>(call++)]);
  }
  /// Runs every pending delayed call (and those they start) in order of their delays.
  void runTimers() {
    while (!timers.empty()) {
      auto pending = std::move(timers);
      timers.clear();
      std::stable_sort(pending.begin(), pending.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (auto& [_, fn] : pending) fn();
    }
  }

  const std::vector<int>& currentBalls() const override { return balls; }
  int currentCall() const override { return call; }
  const std::vector<int>& calledNumbers() const override { return called; }
  const BingoSettings& bingoSettings() const override { return settings; }
  const com::ostrevan::data::LocationContext* currentLocation() const override { return nullptr; }
  bool boardsInteractable() const override { return interactable; }
  void gainXp(std::optional<int>) override { ++xpGains; }
  void notifyNumberWonEvent(int number) override { numbersWon.push_back(number); }
  void incrementBingos(bool self, int board) override { bingos.emplace_back(self, board); }
  void incrementPatterns(BingoBoard::SpecialPatterns p) override { patterns.push_back(p); }
  void setTimeout(float seconds, std::function<void()> callback) override {
    timers.emplace_back(seconds, std::move(callback));
  }
};

/// A card whose position p holds 15 * column + row + 1 (B 1-5, I 16-20, N 31-35, G 46-50,
/// O 61-65), with the free centre.
inline std::vector<int> plainCard() {
  std::vector<int> numbers(25);
  for (int p = 0; p < 25; ++p) numbers[static_cast<std::size_t>(p)] = p == 12 ? 0 : 15 * (p % 5) + p / 5 + 1;
  return numbers;
}

inline int numberAt(int position) { return plainCard()[static_cast<std::size_t>(position)]; }

}  // namespace round_test
