/*
 * Drives a full-screen curtain from one progress value that a tween moves between covered and
 * clear. The shell reaches it through two hooks: showing builds the curtain if needed and reports
 * once it covers, hiding acts on an existing one. Both go through show, whose tween feeds apply,
 * the one place that turns progress into opacity, tap blocking and emblem size.
 */
#include "game/progression/vip_transition.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/shell/feature_hooks.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::progression {

namespace widgets = system::widgets;

namespace {
VipTransition* g_instance = nullptr;
constexpr engine::Color kVipGold = engine::Color::rgb(0xF5C542);
}  // namespace

VipTransition* VipTransition::instance() { return g_instance; }

VipTransition& VipTransition::ensure() {
  // build's return value is not needed because awake sets g_instance; the dereference below relies
  // on awake having run by then.
  if (!g_instance) build(nullptr);
  return *g_instance;
}

void VipTransition::awake() {
  g_instance = this;
  apply(_progress);
}

void VipTransition::onDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

void VipTransition::show(bool shouldShow, std::function<void()> onComplete) {
  _showing = shouldShow;
  // Two tweens running at once would both write the progress and pull it in opposite directions.
  engine::Tween::cancel(_showTweenId);
  // The tween callback holds a handle instead of a bare this, so a step after the component is
  // gone does nothing.
  engine::Handle<VipTransition> self(this);
  // Starts from the current progress but always takes the full time: a show begun at 0.4 runs from
  // 0.4 to 0 in 1 s.
  auto tween = engine::Tween::value(gameObject(), _progress, shouldShow ? 0.0f : 1.0f,
                                    shouldShow ? SHOW_SECONDS : HIDE_SECONDS, [self](float v) {
                                      if (self) self->apply(v);
                                    })
                   .setEase(engine::Ease::InOutQuad);
  if (onComplete) tween.setOnComplete(std::move(onComplete));
  _showTweenId = tween.id();
}

void VipTransition::apply(float progress) {
  _progress = std::clamp(progress, 0.0f, 1.0f);
  // Progress 0.25 gives cover 0.75, so the curtain's alpha is 0.75 and the emblem's scale 0.6 +
  // 0.3 = 0.9.
  float cover = 1.0f - _progress;
  // The curtain darkens in and the gold emblem grows into its place as it covers; a clear
  // curtain lets every tap through to the screens below.
  if (auto* curtain = _transitionImage.get()) {
    widgets::setAlpha(curtain, cover);
    // Taps stay blocked for as long as any trace of the curtain remains.
    widgets::setInteractable(curtain, cover > 0.0f);
  }
  if (auto* emblem = _emblem.get()) {
    float s = 0.6f + 0.4f * cover;
    emblem->rectTransform().setLocalScale({s, s, 1});
  }
}

engine::GameObject* VipTransition::build(engine::GameObject* parent) {
  using namespace system::screen;
  engine::GameObject* root = engine::GameObject::create("VipTransition", parent);
  // Above the card select, the waiting room and the round; below the message popups.
  root->addComponent<engine::ui::Canvas>()->setSortingOrder(420);
  engine::GameObject* curtain = stretch(root, "Curtain");
  curtain->addComponent<engine::ui::CanvasGroup>();
  image(curtain, "lobby_background_vip")->setRaycastTarget(true);
  engine::GameObject* emblem = box(curtain, "Emblem", {0, 0}, {520, 520});
  // These fractions repeat kVipGold (0xF5 / 255 is about 0.96) at low alpha, so a new gold must be
  // changed here too.
  image(box(emblem, "Glow", {0, 0}, {520, 520}), "circle", false, engine::Color{0.96f, 0.77f, 0.26f, 0.18f});
  image(box(emblem, "Ring", {0, 0}, {400, 400}), "ring", false, kVipGold);
  image(box(emblem, "Star", {0, 56}, {150, 150}), "star", false, kVipGold);
  text(box(emblem, "Label", {0, -70}, {380, 130}), "VIP", 120, true, kVipGold);
  auto* transition = root->addComponent<VipTransition>();
  transition->_transitionImage = curtain;
  transition->_emblem = emblem;
  // Applied again now that the curtain and emblem are linked, so a new transition starts clear and
  // lets taps through.
  transition->apply(1.0f);
  return root;
}

namespace {
const bool kRegistered = [] {
  auto& hooks = system::FeatureHooks::instance();
  hooks.showVipTransition = [](system::FeatureHooks::Done onCovered) {
    VipTransition::ensure().show(true, std::move(onCovered));
  };
  hooks.hideVipTransition = [] {
    // Uses instance() rather than ensure(), so hiding never builds a curtain just to clear it.
    if (auto* transition = VipTransition::instance()) transition->show(false, nullptr);
  };
  return true;
}();
}  // namespace

}  // namespace com::ostrevan::progression
