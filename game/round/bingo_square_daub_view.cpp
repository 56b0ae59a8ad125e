/*
 * Builds the overlay that marks a daubed square and runs its animations. makeDaubOverlay creates
 * the layers, Init hides the mark, and then AnimateDaub or AnimateFreeDaub shows it and hides the
 * square's number. The gain methods turn an amount into text, after applying an active boost, and
 * pass it to AnimateHoverText, which shares one text object between them. Colours, team and boosts
 * are read when an animation starts, so a later change does not repaint a mark already shown.
 */
#include "game/round/bingo_square_daub_view.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/location_context.h"
#include "game/data/user_info.h"
#include "game/progression/achievement_manager.h"
#include "game/progression/boost_manager.h"
#include "game/round/bingo_card_view.h"
#include "game/round/bingo_game.h"
#include "game/round/special_square_payments.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using engine::Ease;
using engine::Tween;
using progression::BoostManager;

namespace {

bool boostActive(BoostManager::BoostType type) {
  auto* boosts = BoostManager::instance();
  return boosts && boosts->activeByType(type);
}

engine::GameObject* layer(engine::GameObject* parent, const char* name, float size) {
  auto* o = engine::GameObject::create(name, parent);
  o->rectTransform().setSizeDelta({size, size});
  return o;
}

engine::ui::Image* imageOn(engine::GameObject* o, const char* sprite, engine::Color color) {
  auto* image = o->addComponent<engine::ui::Image>();
  image->setSprite(sprite);
  image->setColor(color);
  image->setRaycastTarget(false);
  return image;
}

}  // namespace

engine::Color BingoSquareDaub::daubTint(int daubColor) {
  static const engine::Color plain[] = {
      engine::Color::rgb(0x37474F), engine::Color::rgb(0xE53935), engine::Color::rgb(0xFB8C00),
      engine::Color::rgb(0xFDD835), engine::Color::rgb(0x43A047), engine::Color::rgb(0x1E88E5),
      engine::Color::rgb(0x8E24AA), engine::Color::rgb(0xF107A3),
  };
  // The bounds check keeps a colour number from reading past the eight entries; 8 or -1, for
  // example, gives the same pink as entry 7.
  if (daubColor >= 0 && daubColor < 8) return plain[daubColor].withAlpha(0.82f);
  return engine::Color::rgb(0xF107A3).withAlpha(0.82f);
}

// The layers are created from back to front: darkness, daub, team overlay, then text. Sizes follow
// the square, so a size of 100 gives layers of 96, 86 and 50 and a text box 240 wide, moved up by
// 55. Init is left to the caller.
BingoSquareDaub* makeDaubOverlay(engine::GameObject* square, float size) {
  auto* root = layer(square, "Daub", size);
  auto* daub = root->addComponent<BingoSquareDaub>();
  auto* dark = layer(root, "Darkness", size * 0.96f);
  imageOn(dark, "rounded_16", engine::Color{0.10f, 0.04f, 0.20f, 0.55f})->setType(engine::ui::Image::Type::Sliced);
  daub->_darknessObject = dark;
  daub->_daubImage = layer(root, "DaubImage", size * 0.86f);
  imageOn(daub->_daubImage, "daub", engine::Color::white());
  daub->_overlayImage = layer(root, "TeamOverlay", size * 0.5f);
  imageOn(daub->_overlayImage, "star", engine::Color{1, 1, 1, 0.85f});
  auto* hover = engine::GameObject::create("HoverText", root);
  hover->rectTransform().setSizeDelta({size * 2.4f, size});
  hover->rectTransform().setAnchoredPosition({0, size * 0.55f});
  hover->addComponent<engine::ui::CanvasGroup>();
  auto* text = hover->addComponent<engine::ui::Text>();
  text->setFontSize(34);
  text->setFontStyle(engine::ui::Text::FontStyle::Bold);
  text->setColor(engine::Color::white());
  text->setAlignment(engine::ui::TextAnchor::MiddleCenter);
  text->setRaycastTarget(false);
  hover->setActive(false);
  daub->_hoverText = hover;
  return daub;
}

void BingoSquareDaub::Init(BingoCardView* card) {
  _card = card;
  if (_daubImage) _daubImage->setActive(false);
  if (_overlayImage) _overlayImage->setActive(false);
  if (_darknessObject) _darknessObject->setActive(false);
}

void BingoSquareDaub::AnimateDaub(BingoSquare::SpecialSquareType type, engine::GameObject* numberText) {
  // Without a daub image the method stops before the achievement is reported and before any
  // experience text.
  if (!_daubImage) return;
  if (auto* achievements = progression::AchievementManager::instance()) {
    auto* game = BingoGame::instance();
    achievements->tryFullCompleteAchievement("daub", game ? game->currentLocation() : nullptr);
  }
  _daubImage->rectTransform().setLocalScale({1, 1, 1});
  Tween::scale(_daubImage, 1.0f, 0.15f).setFrom(engine::Vector3{1.25f, 1.25f, 1}).setEase(Ease::OutSine);
  // The equipped daub's picture is drawn procedurally: its look is the player's colour (the
  // premium colour when one is set).
  auto& profile = data::UserInfo::instance();
  int color = static_cast<int>(profile.DaubColor());
  // A premium colour above 0 replaces the ordinary one with entry 7 of daubTint, whatever its own
  // value.
  if (static_cast<int>(profile.PremiumDaubColor()) > 0) color = 7;
  if (auto* image = _daubImage->getComponent<engine::ui::Image>()) image->setColor(daubTint(color));
  _daubImage->setActive(true);
  if (numberText) numberText->setActive(false);
  // A special square shows its own gain in the one hover text, so the experience text is left to
  // plain squares.
  if (type == BingoSquare::SpecialSquareType::NONE) AnimateXpGain();
}

void BingoSquareDaub::AnimateFreeDaub(std::function<void()> onComplete, engine::GameObject* numberText, float delay) {
  // The sound waits for the same delay as the mark, and it is scheduled even when there is no daub
  // image; in that case onComplete is not called.
  ui::Utils::leanSetTimeout(delay, [] { ui::SoundManager::playSound(ui::SoundManager::Sound::POWERUP_FREE_DAUB); });
  if (!_daubImage) return;
  // The image is activated below before the delay has passed, so scale 0 keeps it unseen until the
  // tween starts.
  _daubImage->rectTransform().setLocalScale({0, 0, 0});
  auto& profile = data::UserInfo::instance();
  if (auto* image = _daubImage->getComponent<engine::ui::Image>())
    image->setColor(daubTint(static_cast<int>(profile.DaubColor())));
  if (_darknessObject) _darknessObject->setActive(true);
  if (_overlayImage) {
    // One overlay per team (none, and the two teams): a star, a heart-pink and a sky-blue star.
    static const engine::Color teamTints[] = {engine::Color{1, 1, 1, 0.85f}, engine::Color::rgb(0xFF80AB),
                                              engine::Color::rgb(0x80D8FF)};
    int team = static_cast<int>(profile.collections.team);
    if (team < 0 || team > 2) team = 0;
    if (auto* image = _overlayImage->getComponent<engine::ui::Image>()) image->setColor(teamTints[team]);
    _overlayImage->setActive(true);
  }
  _daubImage->setActive(true);
  // The number text can be gone by the time the tween completes, so it is held through a handle
  // and tested before use.
  engine::Handle<engine::GameObject> text(numberText);
  engine::GameObject* daubImage = _daubImage;
  // The mark grows to 1.3 and settles at 1, each in 0.15 seconds, so onComplete runs about 0.3
  // seconds after the delay. The number is hidden at the peak, when the mark is largest.
  Tween::scale(daubImage, engine::Vector3{1.3f, 1.3f, 0}, 0.15f)
      .setDelay(delay)
      .setEase(Ease::OutSine)
      .setOnComplete([daubImage, text, onComplete = std::move(onComplete)] {
        if (auto* t = text.get()) t->setActive(false);
        Tween::scale(daubImage, 1.0f, 0.15f).setEase(Ease::InSine).setOnComplete([onComplete] {
          if (onComplete) onComplete();
        });
      });
}

void BingoSquareDaub::AnimateXpGain(std::optional<int> amount) {
  int value = 0;
  if (amount) {
    value = *amount;
  } else {
    auto* game = BingoGame::instance();
    const data::LocationContext* room = game ? game->currentLocation() : nullptr;
    value = room ? room->xpPerDaub() : 0;
  }
  // The boost also doubles an amount handed in, so callers pass the plain value: 10 is shown as
  // +20 xp.
  if (boostActive(BoostManager::BoostType::DOUBLE_XP)) value *= 2;
  AnimateHoverText("+" + std::to_string(value) + " xp");
}

void BingoSquareDaub::AnimateCoinGain(int amount) {
  if (boostActive(BoostManager::BoostType::EXTRA_CASH)) amount = SpecialSquarePayments::extraCashCoins(amount);
  AnimateHoverText("<color=yellow>+" + std::to_string(amount) + " coins</color>");
}

void BingoSquareDaub::AnimateHoverText(const std::string& value) {
  if (!_hoverText) return;
  engine::GameObject* hover = _hoverText;
  if (auto* text = hover->getComponent<engine::ui::Text>()) text->setText(value);
  hover->rectTransform().setLocalScale({1, 1, 1});
  if (auto* group = hover->getComponent<engine::ui::CanvasGroup>()) group->setAlpha(1.0f);
  Tween::alphaCanvas(hover, 1.0f, 0.15f).setFrom(0.0f).setEase(Ease::Linear);
  // Growing takes 0.5 seconds, the pause 0.25 and shrinking 0.25, so the text is switched off
  // after about one second.
  Tween::scale(hover, 1.0f, 0.5f).setFrom(engine::Vector3{0, 0, 0}).setEase(Ease::OutBack).setOnComplete([hover] {
    Tween::alphaCanvas(hover, 0.0f, 0.5f).setDelay(0.25f).setEase(Ease::Linear);
    Tween::scale(hover, 0.0f, 0.25f).setDelay(0.25f).setEase(Ease::InBack).setOnComplete([hover] {
      hover->setActive(false);
    });
  });
  hover->setActive(true);
  // The text floats over the neighbouring squares.
  if (engine::GameObject* square = gameObject()->parent()) square->setAsLastSibling();
}

}  // namespace com::ostrevan::round
