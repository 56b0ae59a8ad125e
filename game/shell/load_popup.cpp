/*
 * Covers the screen with a dimmer and a turning spinner while something loads. The static show and
 * hide find the popup through the manager and run two fades, one for the whole popup and a delayed
 * one for the spinner and label. update turns the spinner while the flag set by show holds, and
 * reset puts the popup back to its invisible state.
 */
#include "game/shell/load_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/ui/canvas_group.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::system {

namespace {
constexpr int kId = static_cast<int>(PopupManager::PopupId::POPUP_LOAD);

// Walks the whole tree, so it also stops tweens whose ids the popup doesn't hold.
void stopTweens(engine::GameObject* object) {
  if (!object) return;
  engine::Tween::cancel(object);
  for (const auto& child : object->children())
    if (child && child->alive()) stopTweens(child.get());
}
}  // namespace

void LoadPopup::show(bool closeOpenPopups) {
  PopupManager* manager = PopupManager::instance();
  if (!manager) return;
  // Written on each call and before opening, so an earlier caller's choice doesn't carry over.
  if (PopupContext* context = manager->popupContext(kId)) context->setCloseAllOnOpen(closeOpenPopups);
  manager->openPopup<LoadPopup>(kId, [](LoadPopup* popup) {
    auto* group = popup->_canvasGroup.get();
    auto* content = popup->_content.get();
    if (group) widgets::setAlpha(group, 0.0f);
    if (content) widgets::setAlpha(content, 0.0f);
    popup->_spinning = true;
    if (group)
      popup->_alphaTweenId =
          engine::Tween::alphaCanvas(group, 1.0f, FADE_SECONDS).setEase(engine::Ease::InOutQuad).id();
    // The content waits out DELAY_SECONDS at alpha 0, so a load hidden before then shows the
    // dimmer but no spinner.
    if (content)
      popup->_spinnerTweenId =
          engine::Tween::alphaCanvas(content, 1.0f, FADE_SECONDS).setDelay(DELAY_SECONDS).id();
  });
}

void LoadPopup::hide() {
  PopupManager* manager = PopupManager::instance();
  if (!manager) return;
  auto* popup = manager->getOpenPopup<LoadPopup>(kId);
  if (!popup) return;
  // Stopped before closing, so neither fade goes on raising the alpha of a popup on its way out.
  engine::Tween::cancel(popup->_alphaTweenId);
  engine::Tween::cancel(popup->_spinnerTweenId);
  popup->_spinning = false;
  manager->closePopup(popup);
}

void LoadPopup::reset() {
  Popup::reset();
  if (auto* group = _canvasGroup.get()) widgets::setAlpha(group, 0.0f);
  if (auto* content = _content.get()) widgets::setAlpha(content, 0.0f);
  _spinning = false;
  stopTweens(gameObject());
}

void LoadPopup::update() {
  // The spinner's animation: a steady turn while it shows.
  if (_spinning && _spinner) {
    auto& rt = _spinner->rectTransform();
    // One turn a second, whatever the frame rate: a frame of 0.05 s turns it by 18 degrees.
    // Unscaled time keeps it turning when game time is slowed or paused.
    rt.setLocalRotation(rt.localRotation() - 360.0f * engine::Time::unscaledDeltaTime());
  }
}

}  // namespace com::ostrevan::system

// ---- Layout ----------------------------------------------------------------------------------

namespace com::ostrevan::system {

engine::GameObject* LoadPopup::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("LoadPopup", parent);
  LoadPopup* popup = root->addComponent<LoadPopup>();
  buildPopupCanvas(popup, 550);
  image(stretch(root, "Dimmer"), "white", false, colors::dimmer)->setRaycastTarget(true);
  engine::GameObject* content = box(root, "Content", {0, 0}, {400, 400});
  // A group of its own lets the content fade later than the dimmer behind it.
  content->addComponent<engine::ui::CanvasGroup>();
  popup->_content = content;
  engine::GameObject* spinner = box(content, "Spinner", {0, 40}, {160, 160});
  image(spinner, "ring", false, colors::accent);
  // A child of the spinner, so it circles with the ring, while the label below hangs on the
  // content and stays upright.
  image(box(spinner, "Dot", {0, 66}, {36, 36}), "circle", false, colors::white);
  popup->_spinner = spinner;
  text(box(content, "Label", {0, -100}, {400, 60}), "Loading...", kSmallPrint, true, colors::white);
  widgets::setAlpha(root, 0.0f);
  widgets::setAlpha(content, 0.0f);
  return root;
}

namespace {
const bool kRegistered = (PopupManager::registerPopup(PopupManager::PopupId::POPUP_LOAD, &LoadPopup::build), true);
}

}  // namespace com::ostrevan::system
