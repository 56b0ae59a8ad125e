/*
 * Keeps a chest picture and its key in step with a type and a state. Both switch methods ignore an
 * unchanged value, store a new one and then call applyLook, which reads the stored fields, so
 * storing must come first.
 */
#include "game/collectibles/chest.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/image.h"

namespace com::ostrevan::collectibles {

namespace {
void setImageAlpha(engine::GameObject* object, float alpha) {
  if (!object) return;
  if (auto* image = object->getComponent<engine::ui::Image>()) {
    engine::Color c = image->color();
    c.a = alpha;
    image->setColor(c);
  }
}
}  // namespace

void Chest::switchType(ChestType type, bool instant, std::function<void()> onScaleDownComplete) {
  // An unchanged type returns before the callback, so a caller cannot count on it being run.
  if (type == _type) return;
  _type = type;
  // Tweens from an earlier switch are stopped first, so they cannot go on changing the picture
  // beside the new ones.
  engine::Tween::cancelByName("tctween");
  engine::Tween::cancelByName("tatween");
  engine::GameObject* picture = _chestImage.get();
  if (instant || !picture) {
    if (onScaleDownComplete) onScaleDownComplete();
    applyLook();
    return;
  }
  setImageAlpha(picture, 0.0f);
  picture->rectTransform().setLocalScale({1.5f, 1.5f, 1.5f});
  if (onScaleDownComplete) onScaleDownComplete();
  applyLook();
  engine::Tween::alpha(picture, _state == ChestState::DISABLED ? DISABLED_ALPHA : 1.0f, 0.35f).setName("tatween");
  engine::Tween::scale(picture, 1.0f, 1.0f).setEase(engine::Ease::OutElastic).setName("tctween");
}

void Chest::switchState(ChestState stateToSet, bool) {
  if (stateToSet == _state) return;
  _state = stateToSet;
  applyLook();
}

void Chest::applyLook() {
  if (engine::GameObject* picture = _chestImage.get()) {
    picture->setActive(_type != ChestType::NONE);
    if (auto* image = picture->getComponent<engine::ui::Image>()) {
      image->setSprite("icon_chest");
      engine::Color c = image->color();
      // DISABLED takes its alpha at once. In other states a running "tatween" keeps the alpha it
      // has reached, so a state switch during the tween causes no jump.
      c.a = _state == ChestState::DISABLED ? DISABLED_ALPHA : (engine::Tween::isTweeningName("tatween") ? c.a : 1.0f);
      image->setColor(c);
    }
  }
  if (engine::GameObject* key = _keyImage.get()) key->setActive(_type != ChestType::NONE && _state == ChestState::READY);
}

}  // namespace com::ostrevan::collectibles
