// The delayed calls and small tween helpers of Utils.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/utils.h"

namespace com::ostrevan::ui {

namespace {
// Holds a handle, so after the component is destroyed get() gives null and no default owner is
// found.
engine::Handle<engine::Component>& defaultOwnerSlot() {
  static engine::Handle<engine::Component> owner;
  return owner;
}
}  // namespace

void Utils::setDefaultOwner(engine::Component* owner) { defaultOwnerSlot() = owner; }

engine::GameObject* Utils::defaultOwner() {
  engine::Component* c = defaultOwnerSlot().get();
  return c ? c->gameObject() : nullptr;
}

// Falls back to the default owner when the given one is null or dead. With neither, the callback
// is dropped and an empty handle comes back.
engine::TweenHandle Utils::leanSetTimeout(float delay, std::function<void()> callback, engine::GameObject* owner) {
  engine::GameObject* target = (owner && owner->alive()) ? owner : defaultOwner();
  if (!target) return {};
  auto cb = std::make_shared<std::function<void()>>(std::move(callback));
  // The value from 0 to 1 drives nothing; the tween only counts the delay. Being bound to target,
  // it ends without the callback if that object goes first.
  return engine::Tween::value(target, 0.0f, 1.0f, delay).setOnComplete([cb] {
    if (*cb) (*cb)();
  });
}

// By value, so the callback lives in the coroutine's frame across the suspension.
engine::Coroutine Utils::waitTillEndOfFrame(std::function<void()> callback) {
  co_await engine::WaitForEndOfFrame{};
  if (callback) callback();
}

void Utils::frameSetTimeout(std::function<void()> callback) {
  // Without a living default owner nothing can run the coroutine and the callback is dropped.
  if (engine::Component* owner = defaultOwnerSlot().get()) owner->startCoroutine(waitTillEndOfFrame(std::move(callback)));
}

engine::TweenHandle Utils::alpha(engine::GameObject* imageObject, float target, float time) {
  if (!imageObject || !imageObject->alive()) return {};
  return engine::Tween::alpha(imageObject, target, time);
}

engine::TweenHandle UIExtensions::fadeTo(engine::GameObject* canvasGroupObject, float target, float time,
                                         std::function<void()> onComplete, float delay) {
  if (!canvasGroupObject || !canvasGroupObject->alive()) return {};
  // With alpha 0.4 now and a delay of 1, the fade starts at 0.4 whatever the alpha is by then.
  auto t = engine::Tween::alphaCanvas(canvasGroupObject, target, time).setDelay(delay);
  // From the alpha of this moment, not the one the delay ends on.
  if (auto* group = canvasGroupObject->getComponent<engine::ui::CanvasGroup>()) t.setFrom(group->alpha());
  if (onComplete) t.setOnComplete(std::move(onComplete));
  return t;
}

}  // namespace com::ostrevan::ui
