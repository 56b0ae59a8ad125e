/*
 * Animates the special markers on bingo squares, both when they are laid and when they are daubed.
 * On laying, each kind moves a foreground copy into place, switches on the background marker as
 * the copy arrives, then fades or shrinks the copy away. On daubing, it replays the particle
 * burst, plays a sound and starts the delayed gain texts through the square's daub view. Delayed
 * steps that touch the square or the marker hold handles and check them when they run. Stamps and
 * event currency also choose their pictures, so Init or setEvent comes before the arrival
 * animation.
 */
#include "game/round/special_square_view.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "game/data/location_context.h"
#include "game/events/event_context.h"
#include "game/progression/achievement_manager.h"
#include "game/round/bingo_card_view.h"
#include "game/round/bingo_game.h"
#include "game/round/bingo_square_daub_view.h"
#include "game/ui/sound_manager.h"
#include "game/ui/utils.h"

namespace com::ostrevan::round {

using engine::Ease;
using engine::Tween;
using engine::Vector3;
using Sound = ui::SoundManager::Sound;
using ui::Utils;

namespace {

// Tested before the number is turned into a Sound, so a kind with no arrival sound never reaches
// the sound manager.
constexpr int kNoSound = -1;

void achievement(const char* trait) {
  auto* achievements = progression::AchievementManager::instance();
  if (!achievements) return;
  auto* game = BingoGame::instance();
  // Without a running game the achievement is still tried, with a null location.
  achievements->tryFullCompleteAchievement(trait, game ? game->currentLocation() : nullptr);
}

void play(Sound sound) { ui::SoundManager::playSound(sound); }

engine::TweenHandle fadeTo(engine::GameObject* icon, float to, float duration, float delay) {
  return Tween::alphaCanvas(icon, to, duration).setDelay(delay).setEase(Ease::Linear);
}

/// Runs the kind's arrival: shows the marker when `arrival` completes.
void onArrival(engine::TweenHandle arrival, engine::GameObject* marker) {
  // The handle is looked up when the tween ends, so a marker that has gone by then is skipped.
  engine::Handle<engine::GameObject> m(marker);
  arrival.setOnComplete([m] {
    if (auto* o = m.get()) o->setActive(true);
  });
}

void hideOnComplete(engine::TweenHandle leaving, engine::GameObject* icon) {
  engine::Handle<engine::GameObject> i(icon);
  leaving.setOnComplete([i] {
    if (auto* o = i.get()) o->setActive(false);
  });
}

Vector3 currentScale(engine::GameObject* o) { return o->rectTransform().localScale(); }

}  // namespace

// ---- BingoSquareBase --------------------------------------------------------------------

void BingoSquareBase::Init(int number) {
  if (!_numberText) return;
  if (auto* text = _numberText->getComponent<engine::ui::Text>()) text->setText(std::to_string(number));
}

float BingoSquareBase::appearanceDelay(float delay, bool instant, int sound) const {
  // An instant square appears after a third of its delay and silently: 1.5 s becomes 0.5 s.
  // Otherwise the sound is timed to the moment the animation starts, and the returned delay is the
  // one all the tweens must use.
  if (instant) return delay / 3.0f;
  if (sound != kNoSound) Utils::leanSetTimeout(delay, [sound] { play(static_cast<Sound>(sound)); });
  return delay;
}

void BingoSquareBase::replayBurst() {
  if (!_particleEffects) return;
  // Switching the object off and on and restarting every particle system lets the burst play from
  // its beginning again, even if an earlier one is still running.
  _particleEffects->setActive(false);
  _particleEffects->setActive(true);
  for (auto* burst : _particleEffects->getComponentsInChildren<engine::ui::ParticleSystem>(true)) {
    burst->stop(true);
    burst->play();
  }
}

void BingoSquareBase::later(float seconds, std::function<void()> callback) {
  Utils::leanSetTimeout(seconds, std::move(callback), gameObject());
}

void BingoSquareBase::xpGainLater(BingoSquareView* square, float seconds) {
  // Both the square and its daub view are looked up again when the time is up, since either may be
  // missing by then.
  engine::Handle<BingoSquareView> s(square);
  later(seconds, [s] {
    if (auto* sq = s.get(); sq && sq->DaubObject()) sq->DaubObject()->AnimateXpGain();
  });
}

engine::TweenHandle BingoSquareBase::popIn(engine::GameObject* icon, float d) {
  // The target scale is read before setFrom is applied, so the copy grows back to its own size.
  // With d at 0.5 it is full size at 0.85 s, starts fading at 1.5 s and is hidden at 1.75 s. The
  // growing tween is returned so that the caller can hang the marker's arrival on it.
  engine::TweenHandle grow =
      Tween::scale(icon, currentScale(icon), 0.35f).setFrom(Vector3{0, 0, 0}).setDelay(d).setEase(Ease::OutBack);
  hideOnComplete(fadeTo(icon, 0.0f, 0.25f, d + 1.0f), icon);
  return grow;
}

// ---- Coin -------------------------------------------------------------------------------

void BingoSquareCoin::AnimateSetSquare(float delay, bool instant) {
  // The coin flips through a full turn in two halves while it hops 30 units up and back. With d at
  // 0.75 the marker shows at 1.25 s, the copy starts fading at 1.5 s and it is hidden at 1.75 s.
  float d = appearanceDelay(delay, instant, static_cast<int>(Sound::POWERUP_COIN));
  engine::GameObject* icon = _foregroundIcon;
  if (!icon) return;
  icon->setActive(true);
  // Zero scale keeps the active copy out of sight until the delay has passed.
  icon->rectTransform().setLocalScale({0, 0, 0});
  icon->rectTransform().setLocalEulerAngles({0, 0, 0});
  // The copy starts 100 units out of the card, towards the player.
  Tween::rotate(icon, {0, -180, 0}, 0.25f).setDelay(d).setEase(Ease::Linear).setOnComplete([icon] {
    Tween::rotate(icon, {0, -360, 0}, 0.25f).setEase(Ease::Linear);
  });
  Tween::moveLocal(icon, {0, 30}, 0.25f).setDelay(d).setEase(Ease::Linear).setOnComplete([icon] {
    Tween::moveLocal(icon, {0, 0}, 0.25f).setEase(Ease::Linear);
  });
  engine::Handle<engine::GameObject> marker(_backgroundIcon);
  Tween::scale(icon, 1.5f, 0.25f).setDelay(d).setEase(Ease::OutQuad).setOnComplete([icon, marker] {
    // Started from the first tween's end, so the shrink begins at the full 1.5 and the marker
    // waits for both halves.
    Tween::scale(icon, 1.0f, 0.25f).setEase(Ease::InQuad).setOnComplete([icon, marker] {
      if (auto* m = marker.get()) m->setActive(true);
      hideOnComplete(fadeTo(icon, 0.0f, 0.25f, 0.25f), icon);
    });
  });
}

void BingoSquareCoin::HandleSelectSquare(BingoSquareView* square) {
  replayBurst();
  play(Sound::DAUB_COIN);
  achievement("coinsquare");
  engine::Handle<BingoSquareView> s(square);
  // The room is read when the timer fires, and without one the text shows 0 coins. The experience
  // text follows two seconds after the coins, so the two do not overlap at their start.
  later(1.5f, [s] {
    auto* sq = s.get();
    auto* game = BingoGame::instance();
    const data::LocationContext* room = game ? game->currentLocation() : nullptr;
    if (sq && sq->DaubObject()) sq->DaubObject()->AnimateCoinGain(room ? room->coinsPerCoinSquare() : 0);
  });
  xpGainLater(square, 3.5f);
}

// ---- Ticket, experience, insta-win ------------------------------------------------------

void BingoSquareTicket::AnimateSetSquare(float delay, bool instant) {
  float d = appearanceDelay(delay, instant, static_cast<int>(Sound::POWERUP_TICKET));
  engine::GameObject* icon = _foregroundIcon;
  if (!icon) return;
  icon->setActive(true);
  // Turned 90 degrees about the x axis the flat ticket is edge-on; it swings open as it grows, and
  // both end at d + 0.5, when the marker appears.
  icon->rectTransform().setLocalEulerAngles({90, 0, 0});
  Tween::rotate(icon, {0, 0, 0}, 0.5f).setDelay(d).setEase(Ease::Linear);
  onArrival(Tween::scale(icon, currentScale(icon), 0.5f).setFrom(Vector3{0, 0, 0}).setDelay(d).setEase(Ease::OutBack),
            _backgroundIcon);
  hideOnComplete(fadeTo(icon, 0.0f, 0.25f, d + 1.0f), icon);
}

void BingoSquareTicket::HandleSelectSquare(BingoSquareView* square) {
  replayBurst();
  play(Sound::DAUB_TICKET);
  xpGainLater(square, 0.5f);
}

void BingoSquareXp::AnimateSetSquare(float delay, bool instant) {
  float d = appearanceDelay(delay, instant, kNoSound);
  engine::GameObject* icon = _foregroundIcon;
  if (!icon) return;
  icon->setActive(true);
  onArrival(popIn(icon, d), _backgroundIcon);
}

void BingoSquareXp::HandleSelectSquare(BingoSquareView* square) {
  replayBurst();
  play(Sound::DAUB_XP);
  achievement("xpsquare");
  engine::Handle<BingoSquareView> s(square);
  // One text shows the daub's own experience together with the square's: 5 per daub and 20 per
  // square would read 25. That is why this kind does not also call xpGainLater.
  later(1.2f, [s] {
    auto* sq = s.get();
    auto* game = BingoGame::instance();
    const data::LocationContext* room = game ? game->currentLocation() : nullptr;
    int amount = room ? room->xpPerDaub() + room->xpPerXpSquare() : 0;
    if (sq && sq->DaubObject()) sq->DaubObject()->AnimateXpGain(amount);
  });
}

void BingoSquareInsta::AnimateSetSquare(float delay, bool instant) {
  float d = appearanceDelay(delay, instant, static_cast<int>(Sound::POWERUP_INSTAWIN));
  engine::GameObject* icon = _foregroundIcon;
  if (!icon) return;
  icon->setActive(true);
  // The insta-win's copy also spins once as it grows; the spin's end is its arrival.
  popIn(icon, d);
  // A whole turn brings the copy back to its starting angle. It ends at d + 0.75, after the growth
  // at d + 0.35 and before popIn's fade at d + 1.0, so the marker is in place before the copy
  // leaves.
  float z = icon->rectTransform().localEulerAngles().z;
  onArrival(Tween::rotateZ(icon, z - 360.0f, 0.75f).setDelay(d).setEase(Ease::OutSine), _backgroundIcon);
}

// ---- Chests -------------------------------------------------------------------------------

int BingoSquareChest::appearanceSound() const { return static_cast<int>(Sound::POWERUP_CHEST); }
int BingoSquareChest::daubSound() const { return static_cast<int>(Sound::CHEST); }
int BingoSquareEpicChest::appearanceSound() const { return static_cast<int>(Sound::POWERUP_CHEST_EPIC); }
int BingoSquareEpicChest::daubSound() const { return static_cast<int>(Sound::CHEST_EPIC); }

void BingoSquareChest::AnimateSetSquare(float delay, bool instant) {
  // The sound comes from a method rather than a constant here, as the daub sound does below, so
  // the animation code does not name a chest kind.
  float d = appearanceDelay(delay, instant, appearanceSound());
  engine::GameObject* icon = _foregroundIcon;
  if (!icon) return;
  icon->setActive(true);
  // The leaving tween ends at scale 0, so the size is set again for each arrival. The chest then
  // starts wide and with no height, at {5, 0, 1}, and springs to 1.2.
  icon->rectTransform().setLocalScale({1.2f, 1.2f, 1.2f});
  Tween::scale(icon, Vector3{1.2f, 1.2f, 1.2f}, 0.35f).setFrom(Vector3{5, 0, 1}).setDelay(d).setEase(Ease::OutBack);
  if (auto* group = icon->getComponent<engine::ui::CanvasGroup>()) {
    // The opacity rises from 0.25 to the group's present value in the same 0.35 s as the scale,
    // and its end counts as the arrival.
    onArrival(Tween::alphaCanvas(icon, group->alpha(), 0.35f).setFrom(0.25f).setDelay(d), _backgroundIcon);
  }
  // The chest shrinks away instead of fading: it starts at d + 0.7 and is hidden at d + 1.05.
  hideOnComplete(Tween::scale(icon, 0.0f, 0.35f).setDelay(d + 0.7f), icon);
}

void BingoSquareChest::HandleSelectSquare(BingoSquareView* square) {
  replayBurst();
  play(static_cast<Sound>(daubSound()));
  xpGainLater(square, 0.8f);
}

// ---- Stamps -------------------------------------------------------------------------------

namespace {

void drawStampPicture(BingoSquareBase& view, const std::vector<std::string>& sprites) {
  if (sprites.empty()) return;
  // Only the first four sprites can be drawn: a list of six uses four, a list of two uses both.
  // The marker and the moving copy get the same picture, so the swap between them does not show a
  // change.
  int count = std::min<int>(4, static_cast<int>(sprites.size()));
  const std::string& picture = sprites[static_cast<std::size_t>(engine::Random::range(0, count))];
  for (engine::GameObject* icon : {view._backgroundIcon, view._foregroundIcon}) {
    if (!icon) continue;
    if (auto* image = icon->getComponent<engine::ui::Image>()) image->setSprite(picture);
  }
}

}  // namespace

bool BingoSquareStamp::burstRowColor(int row, engine::Color& out) {
  static const engine::Color rows[] = {engine::Color::rgb(0xE53935), engine::Color::rgb(0x1E88E5),
                                       engine::Color::rgb(0x43A047), engine::Color::rgb(0xFB8C00),
                                       engine::Color::rgb(0x8E24AA)};
  // On an unknown row the output colour is left untouched, so callers have to test the result
  // before using it.
  if (row < 0 || row > 4) return false;
  out = rows[row];
  return true;
}

void BingoSquareStamp::Init(int number) {
  BingoSquareBase::Init(number);
  drawStampPicture(*this, _stampSprites);
}

void BingoSquareStamp::AnimateSetSquare(float delay, bool instant) {
  float d = appearanceDelay(delay, instant, kNoSound);
  engine::GameObject* icon = _foregroundIcon;
  if (!icon) return;
  // The sign mirrors the whole path. With s at 1 the stamp starts at (70, 60) tilted by 8 degrees,
  // swings to (-70, 30) tilted the other way, then settles upright in the centre.
  float s = engine::Random::value() < 0.5f ? 1.0f : -1.0f;
  icon->setActive(true);
  icon->rectTransform().setAnchoredPosition({70 * s, 60});
  icon->rectTransform().setLocalEulerAngles({0, 0, 8 * s});
  Tween::moveLocal(icon, {-70 * s, 30}, 0.6f).setDelay(d + 0.1f).setEase(Ease::InOutSine);
  Tween::rotateZ(icon, -8 * s, 0.6f).setDelay(d + 0.1f).setEase(Ease::InOutSine);
  Tween::moveLocal(icon, {0, 0}, 0.6f).setDelay(d + 0.75f).setEase(Ease::InOutSine);
  // The last swing ends at d + 1.35, which brings up the marker; the copy starts its slow fade 0.1
  // s later and is hidden at d + 2.95.
  onArrival(Tween::rotateZ(icon, 0.0f, 0.6f).setDelay(d + 0.75f).setEase(Ease::InOutSine), _backgroundIcon);
  Tween::scale(icon, currentScale(icon), 0.5f).setFrom(Vector3{0, 0, 0}).setDelay(d).setEase(Ease::Linear);
  hideOnComplete(fadeTo(icon, 0.0f, 1.5f, d + 1.45f), icon);
}

void BingoSquareStamp::HandleSelectSquare(BingoSquareView* square) {
  // A rank outside the stamp colours keeps the template's burst; the grant is unaffected.
  int row = square ? square->StampRank() - 1 : -1;
  engine::Color color;
  if (burstRowColor(row, color)) {
    _burstRow = row;
    for (auto* renderer : _stampParticleRenderers) {
      if (!renderer) continue;
      if (renderer->material) renderer->material->setInt("_Row", row);
      // The start colour is set before replayBurst, so the restarted particles are emitted in it.
      renderer->startColor = color;
    }
  }
  replayBurst();
  play(Sound::DAUB_STAMP);
  xpGainLater(square, 0.5f);
}

void BingoSquareEpicStamp::Init(int number) {
  BingoSquareBase::Init(number);
  drawStampPicture(*this, _stampSprites);
}

void BingoSquareEpicStamp::AnimateSetSquare(float delay, bool instant) {
  float d = appearanceDelay(delay, instant, static_cast<int>(Sound::POWERUP_STAMP));
  engine::GameObject* icon = _foregroundIcon;
  if (!icon) return;
  // The swing moves the inner container when there is one, while growth and fade act on the whole
  // icon; without a container the icon does both.
  engine::GameObject* front = _frontImageContainer ? _frontImageContainer : icon;
  float s = engine::Random::value() < 0.5f ? 1.0f : -1.0f;
  icon->setActive(true);
  front->rectTransform().setAnchoredPosition({70 * s, 60});
  front->rectTransform().setLocalEulerAngles({0, 0, 8 * s});
  // Three swings follow each other without a gap, ending at d + 0.6, d + 1.3 and d + 2.05. The
  // starts have to match the earlier durations, or two tweens would move the same object at once.
  Tween::moveLocal(front, {-70 * s, 40}, 0.6f).setDelay(d).setEase(Ease::InOutSine);
  Tween::rotateZ(front, -8 * s, 0.6f).setDelay(d).setEase(Ease::InOutSine);
  Tween::moveLocal(front, {70 * s, 20}, 0.7f).setDelay(d + 0.6f).setEase(Ease::InOutSine);
  Tween::rotateZ(front, 8 * s, 0.7f).setDelay(d + 0.6f).setEase(Ease::InOutSine);
  Tween::moveLocal(front, {0, 0}, 0.75f).setDelay(d + 1.3f).setEase(Ease::InOutSine);
  onArrival(Tween::rotateZ(front, 0.0f, 0.75f).setDelay(d + 1.3f).setEase(Ease::InOutSine), _backgroundIcon);
  Tween::scale(icon, currentScale(icon), 0.5f).setFrom(Vector3{0, 0, 0}).setDelay(d).setEase(Ease::Linear);
  engine::Handle<engine::GameObject> falling(_frontFallingParticleEffect);
  // The falling particles start half a second into the swing; switching the object off first
  // restarts them if they were already on.
  later(d + 0.5f, [falling] {
    if (auto* f = falling.get()) {
      f->setActive(false);
      f->setActive(true);
    }
  });
  // Has its own completion step instead of hideOnComplete, because the falling particles must stop
  // together with the copy, at d + 4.25.
  fadeTo(icon, 0.0f, 2.0f, d + 2.25f).setOnComplete([icon, falling] {
    icon->setActive(false);
    if (auto* f = falling.get()) f->setActive(false);
  });
}

void BingoSquareEpicStamp::HandleSelectSquare(BingoSquareView* square) {
  // A rank outside the epic ranks keeps the template's burst; the grant is unaffected.
  int index = square ? square->StampRank() - 6 : -1;
  if (index >= 0 && index < static_cast<int>(_stampMaterials.size())) {
    _materialIndex = index;
    if (_stampParticleRenderer) _stampParticleRenderer->startColor = _stampMaterials[static_cast<std::size_t>(index)];
  }
  replayBurst();
  play(Sound::DAUB_STAMP_EPIC);
  xpGainLater(square, 0.5f);
}

// ---- Event currency -----------------------------------------------------------------------

std::string BingoSquareEvent::currencyText(int amount, const std::string& displayName) {
  // The currency's name comes from the server: it shows as typed, never as markup.
  std::string name = Utils::pluralize(displayName, amount, false);
  // Only the name is escaped, after it has been pluralized; the size and colour markup built
  // around it has to stay active.
  return "<size=+10><color=yellow>+" + std::to_string(amount) + "<br>" + engine::ui::RichText::escape(name) +
         "</color></size>";
}

void BingoSquareEvent::setEvent(std::shared_ptr<events::EventContext> eventContext, int currencyIndex, int amount) {
  // Shared ownership keeps the event context alive for as long as the view holds it.
  _eventContext = std::move(eventContext);
  _eventValue = amount;
  _currencyIndex = currencyIndex;
  const events::EventPayloadContext* payload = _eventContext ? _eventContext->getPayload() : nullptr;
  // The amount and index are already stored, so without a usable payload the daub text still has
  // its number while the name and pictures stay as they were. With two currencies, index 2 stops
  // here.
  if (!payload || currencyIndex < 0 || currencyIndex >= static_cast<int>(payload->currencies.size())) return;
  const events::EventCurrencyContext& currency = payload->currencies[static_cast<std::size_t>(currencyIndex)];
  _displayName = currency.displayName();
  // The picture may come after a download, or after the view is gone.
  engine::Handle<BingoSquareEvent> self(this);
  currency.getCurrencySprite([self](std::string sprite) {
    if (auto* view = self.get()) view->applyCurrencySprite(sprite);
  });
}

void BingoSquareEvent::applyCurrencySprite(const std::string& spriteName) {
  // An empty or unregistered name leaves the current pictures in place instead of replacing them
  // with one that cannot be found.
  if (spriteName.empty() || !engine::render::SpriteRegistry::instance().find(spriteName)) return;
  if (_particleSystemRenderer) _particleSystemRenderer->sprite = spriteName;
  for (engine::GameObject* icon : {_foregroundIcon, _backgroundIcon}) {
    if (!icon) continue;
    if (auto* image = icon->getComponent<engine::ui::Image>()) image->setSprite(spriteName);
  }
}

void BingoSquareEvent::AnimateSetSquare(float delay, bool instant) {
  float d = appearanceDelay(delay, instant, kNoSound);
  engine::GameObject* icon = _foregroundIcon;
  if (!icon) return;
  icon->setActive(true);
  // The marker appears when the copy is fully grown, at d + 0.35, well before popIn starts fading
  // the copy at d + 1.0.
  onArrival(popIn(icon, d), _backgroundIcon);
}

void BingoSquareEvent::HandleSelectSquare(BingoSquareView* square) {
  replayBurst();
  play(Sound::DAUB_STAMP_EPIC);
  engine::Handle<BingoSquareView> s(square);
  // The text is built at the daub and copied into the timer, so a later setEvent does not change
  // what is shown.
  std::string text = currencyText(_eventValue, _displayName);
  later(1.5f, [s, text] {
    if (auto* sq = s.get(); sq && sq->DaubObject()) sq->DaubObject()->AnimateHoverText(text);
  });
  // The experience text starts 1.2 s after the currency text, which uses the same daub view.
  xpGainLater(square, 2.7f);
}

}  // namespace com::ostrevan::round
