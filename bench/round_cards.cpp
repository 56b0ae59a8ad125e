// Card generation for a 4-card round, and a whole 4-card round played headless at a fixed step
// of 1/60 s against the time it takes when played: the counter "x_real_time" is game seconds
// per wall second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <numeric>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/round/bingo_game.h"
#include "game/round/board_generator.h"
#include "game/round/round_odds.h"
#include "game/shell/main_game.h"
#include "game/ui/utils.h"
#include "platform/prefs/preference_store.h"

namespace {

using com::ostrevan::data::LocationContext;
using com::ostrevan::data::UserInfo;
using com::ostrevan::round::BingoBoard;
using com::ostrevan::round::BingoGame;
using com::ostrevan::round::BingoSettings;
using com::ostrevan::round::BoardGenerator;
using com::ostrevan::round::RoundOdds;
using com::ostrevan::system::MainGame;

/// A call order for the cards to be tried against.
struct Deck : BingoBoard::Host {
  std::vector<int> balls = std::vector<int>(75);
  BingoSettings settings;
  std::vector<int> none;
  // Fills the balls with 1 to 75 in order; they stay a permutation of those numbers through every
  // later shuffle.
  Deck() { std::iota(balls.begin(), balls.end(), 1); }
  const std::vector<int>& currentBalls() const override { return balls; }
  int currentCall() const override { return 0; }
  const std::vector<int>& calledNumbers() const override { return none; }
  const BingoSettings& bingoSettings() const override { return settings; }
  const LocationContext* currentLocation() const override { return nullptr; }
  bool boardsInteractable() const override { return true; }
  // No game stands behind these cards, so xp, wins and patterns reported by a board go nowhere.
  void gainXp(std::optional<int>) override {}
  void notifyNumberWonEvent(int) override {}
  void incrementBingos(bool, int) override {}
  void incrementPatterns(BingoBoard::SpecialPatterns) override {}
  // The callback is dropped, not delayed: nothing a board schedules here ever runs.
  void setTimeout(float, std::function<void()>) override {}
};

void BM_GenerateFourCards(benchmark::State& state) {
  // A fixed seed starts the engine's random generator from the same state on every run.
  engine::Random::seed(42);
  Deck deck;
  // Owns the boards; the list of raw pointers beside it is what the generator takes. The boards
  // live on the heap, so growth of this vector leaves those pointers valid. The deck is declared
  // earlier and so outlives the boards that were given its address.
  std::vector<std::unique_ptr<BingoBoard>> cards;
  std::vector<BingoBoard*> pointers;
  for (int i = 0; i < 4; ++i) {
    cards.push_back(std::make_unique<BingoBoard>(&deck));
    pointers.push_back(cards.back().get());
  }
  BoardGenerator generator;
  long attempts = 0;
  for (auto _ : state) {
    // What a round decides for its cards, at the standard odds.
    std::vector<int> early(4, 0), normal(4, 0);
    // The two vectors start at zero in each iteration, so no marks carry over from the round
    // before, and they are handed on to the generator below.
    RoundOdds::rollForceMarks(deck.settings, 1, 4, -1, 100, early, normal);
    // Shuffles in place, so each round starts from the previous order, and the boards see the new
    // one through currentBalls().
    com::ostrevan::ui::Utils::shuffle(deck.balls);
    auto report = generator.generateBoards(pointers, 0, 4, deck.balls, early, normal, deck.settings);
    attempts += report.totalAttempts;
    benchmark::DoNotOptimize(report);
  }
  // The mean over all iterations: 5,000 attempts in 1,000 rounds report 5.
  state.counters["attempts_per_round"] =
      benchmark::Counter(static_cast<double>(attempts) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GenerateFourCards)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFourCardRound(benchmark::State& state) {
  constexpr float step = 1.0f / 60.0f;
  double gameSeconds = 0;
  double wallSeconds = 0;
  // Each iteration plays its own seed (1, 2, 3 and so on), so the result averages over different
  // rounds, while a repeated run starts again from the same sequence.
  std::uint64_t seed = 1;
  for (auto _ : state) {
    // The setup from here to the start of the clock lies inside the benchmark loop. It therefore
    // counts in the reported time per iteration, but not in the two counters, which use their own
    // clocks.
    engine::Engine::reset();
    platform::PreferenceStore::install(std::make_unique<platform::MemoryPreferenceStore>());
    UserInfo::setInstance(nullptr);
    engine::Random::seed(seed++);
    UserInfo::instance().setTickets(10000);
    UserInfo::instance().collections.cardsPlayed = 100;
    UserInfo::instance().collections.bingosWon = 35;

    auto* shell = engine::GameObject::create("MainGame")->addComponent<MainGame>();
    engine::Engine::tick(step);
    shell->switchState(MainGame::GameState::IN_GAME);
    auto* game = engine::GameObject::create("GameRoom")->addComponent<BingoGame>();
    engine::Engine::tick(step);
    auto room = std::make_shared<LocationContext>();
    room->_name = "Hotsprings";
    room->_location = LocationContext::Location::HOTSPRINGS;
    room->_cardTicketCosts = {10, 20, 50, 100};
    room->_xpPerDaub = 10;
    // The player daubs every ball as it comes.
    game->NumberCalledEvent.add(game, [game](int n) { game->selectNumberAllBoards(n); });

    // Both clocks start just before init, so its cost belongs to the round.
    auto start = std::chrono::steady_clock::now();
    // The ticks of the setup have already moved the engine's clock, so the round's length is taken
    // as a difference from this point.
    double t0 = engine::Time::timeAsDouble();
    game->init(room, 4, 20, false);
    while (game->state() != BingoGame::BingoGameState::GAME_OVER) engine::Engine::tick(step);
    gameSeconds += engine::Time::timeAsDouble() - t0;
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  engine::Engine::reset();
  state.counters["game_s_per_round"] = benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()));
  // 90 game seconds played in 0.03 wall seconds give 3,000. The test avoids dividing by zero when
  // no wall time was measured.
  state.counters["x_real_time"] = benchmark::Counter(wallSeconds > 0 ? gameSeconds / wallSeconds : 0);
}
BENCHMARK(BM_HeadlessFourCardRound)->Unit(benchmark::kMillisecond);

}  // namespace
