#pragma once
// The views of the special squares. A card square that becomes special carries one: it covers
// the number with its kind's icon. When the square is made special the view plays its
// appearance (an animated copy of the icon arrives, a static marker stays in its place, the copy
// goes away; a sound announces squares placed without the quiet form). When the square is
// daubed the view plays its burst and daub sound and, after a short wait, shows the gain texts
// on the square's daub overlay. The views grant nothing: the round controller pays the reward.
//
// Each view is built by `makeSpecialSquareView` with its parts: "Background" (the marker),
// "Foreground" (the arriving copy), "Particles" (the daub burst) and "Number".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/round/bingo_square.h"

namespace engine {
class GameObject;
class TweenHandle;
}
namespace engine::ui {
class ParticleSystem;
}
namespace com::ostrevan::events {
class EventContext;
}

namespace com::ostrevan::round {

class BingoSquareView;

class BingoSquareBase : public engine::Component {
 public:
  /// Writes the number on the view.
  virtual void Init(int number);
  virtual void AnimateSetSquare(float delay, bool instant) = 0;
  virtual void HandleSelectSquare(BingoSquareView* square) = 0;
  engine::GameObject* NumberText() const { return _numberText; }

  // Editor data (made by the builder); never reassigned by the view.
  engine::GameObject* _backgroundIcon = nullptr;
  engine::GameObject* _particleEffects = nullptr;
  engine::GameObject* _numberText = nullptr;
  engine::GameObject* _foregroundIcon = nullptr;

 protected:
  /// Step 1 of every appearance: the quiet form divides the delay by 3 and plays no sound;
  /// otherwise the sound is scheduled on the game's main object. Returns the delay to use.
  float appearanceDelay(float delay, bool instant, int sound) const;
  /// Replays the burst.
  void replayBurst();
  /// Schedules a text on the square's overlay, bound to the view so it dies with it.
  void later(float seconds, std::function<void()> callback);
  /// The overlay's experience of a daub, `seconds` after the daub.
  void xpGainLater(BingoSquareView* square, float seconds);
  /// The pop-in of the experience, insta-win and event-currency copies: from `d` the copy grows
  /// from nothing over 0.35 s with an overshoot (the returned tween), and from d + 1 s it fades
  /// out over 0.25 s and hides.
  engine::TweenHandle popIn(engine::GameObject* icon, float d);
};

class BingoSquareCoin : public BingoSquareBase {
 public:
  void AnimateSetSquare(float delay, bool instant) override;
  void HandleSelectSquare(BingoSquareView* square) override;
};

class BingoSquareTicket : public BingoSquareBase {
 public:
  void AnimateSetSquare(float delay, bool instant) override;
  void HandleSelectSquare(BingoSquareView* square) override;
};

class BingoSquareXp : public BingoSquareBase {
 public:
  void AnimateSetSquare(float delay, bool instant) override;
  void HandleSelectSquare(BingoSquareView* square) override;
};

class BingoSquareInsta : public BingoSquareBase {
 public:
  void AnimateSetSquare(float delay, bool instant) override;
  void HandleSelectSquare(BingoSquareView*) override {}
};

class BingoSquareChest : public BingoSquareBase {
 public:
  void AnimateSetSquare(float delay, bool instant) override;
  void HandleSelectSquare(BingoSquareView* square) override;

 protected:
  virtual int appearanceSound() const;
  virtual int daubSound() const;
};

class BingoSquareEpicChest : public BingoSquareChest {
 protected:
  int appearanceSound() const override;
  int daubSound() const override;
};

class BingoSquareStamp : public BingoSquareBase {
 public:
  void Init(int number) override;
  void AnimateSetSquare(float delay, bool instant) override;
  void HandleSelectSquare(BingoSquareView* square) override;

  std::vector<std::string> _stampSprites{"round_stamp_0", "round_stamp_1", "round_stamp_2", "round_stamp_3"};
  /// The burst renderers; their colour row is the "_Row" of the original material.
  std::vector<engine::ui::ParticleSystem*> _stampParticleRenderers;
  /// The row each renderer was last given (-1 before a daub).
  int burstRow() const { return _burstRow; }
  /// The colour of a burst row (RED to PURPLE), for rows 0 to 4.
  static bool burstRowColor(int row, engine::Color& out);

 private:
  int _burstRow = -1;
};

class BingoSquareEpicStamp : public BingoSquareBase {
 public:
  void Init(int number) override;
  void AnimateSetSquare(float delay, bool instant) override;
  void HandleSelectSquare(BingoSquareView* square) override;

  std::vector<std::string> _stampSprites{"round_epic_stamp_0", "round_epic_stamp_1", "round_epic_stamp_2",
                                         "round_epic_stamp_3"};
  engine::ui::ParticleSystem* _stampParticleRenderer = nullptr;
  /// One burst colour per epic rank: BRONZE, SILVER, GOLD.
  std::vector<engine::Color> _stampMaterials;
  engine::GameObject* _frontFallingParticleEffect = nullptr;
  engine::GameObject* _frontImageContainer = nullptr;
  /// The material index the burst took last (-1 before a daub or for a rank out of range).
  int materialIndex() const { return _materialIndex; }

 private:
  int _materialIndex = -1;
};

class BingoSquareEvent : public BingoSquareBase {
 public:
  /// Stores the event, the currency and the amount; with the event's payload it takes the
  /// currency's display name and asks for its picture, which may come later. Without an event,
  /// a payload or that currency the square keeps the template's pictures and shows no name.
  void setEvent(std::shared_ptr<events::EventContext> eventContext, int currencyIndex, int amount);
  void AnimateSetSquare(float delay, bool instant) override;
  void HandleSelectSquare(BingoSquareView* square) override;
  /// The daub's currency text, composed from the amount and the currency's display name.
  static std::string currencyText(int amount, const std::string& displayName);

  engine::ui::ParticleSystem* _particleSystemRenderer = nullptr;
  int eventValue() const { return _eventValue; }
  /// Shows a currency picture that arrived (possibly after a download); an empty name, or one
  /// no sprite answers to, keeps the template's pictures.
  void applyCurrencySprite(const std::string& spriteName);
  const std::string& displayName() const { return _displayName; }

 private:
  int _eventValue = 0;
  int _currencyIndex = 0;
  std::shared_ptr<events::EventContext> _eventContext;
  std::string _displayName;
};

/// Builds the view of `type` under `content` (NONE builds nothing).
BingoSquareBase* makeSpecialSquareView(engine::GameObject* content, BingoSquare::SpecialSquareType type, float size);

}  // namespace com::ostrevan::round
