/*
 * Slides the switch button in and out and turns a tap into a request to MainLobby for the other
 * half. MainLobby holds the state and announces the start and end of a switch through two events;
 * between them taps are refused while the icons spin and the labels change over. Label and icon
 * stand for the half a tap leads to, so the normal ones show in the VIP half.
 */
#include "game/shell/lobby_switch_button.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "game/shell/main_lobby.h"

namespace com::ostrevan::system {

using engine::Ease;
using engine::GameObject;
using engine::Tween;

namespace {
void setScale(GameObject* o, engine::Vector3 s) {
  if (o) o->rectTransform().setLocalScale(s);
}
}  // namespace

void LobbySwitchButton::start() { subscribeToEvents(true); }
void LobbySwitchButton::onDestroy() { subscribeToEvents(false); }

void LobbySwitchButton::subscribeToEvents(bool subscribe) {
  MainLobby* lobby = MainLobby::instance();
  // Without a lobby the flag keeps its value, so a later call can still subscribe; a repeated call
  // changes nothing, so the listeners are not added twice.
  if (subscribe == _subscribedToEvents || !lobby) return;
  _subscribedToEvents = subscribe;
  if (subscribe) {
    engine::Handle<LobbySwitchButton> self(this);
    lobby->LobbyStateAnimStartEvent.add(this, [self] {
      if (self) self->onAnimStart();
    });
    lobby->LobbyStateAnimEndEvent.add(this, [self] {
      if (self) self->onAnimEnd();
    });
  } else {
    lobby->LobbyStateAnimStartEvent.remove(this);
    lobby->LobbyStateAnimEndEvent.remove(this);
  }
}

void LobbySwitchButton::show(bool shouldShow, bool instant, std::function<void()> onComplete) {
  MainLobby* lobby = MainLobby::instance();
  // A call refused here does not run `onComplete` either, so a caller must not wait on it during a
  // switch.
  if (lobby && lobby->animatingLobbyTransition()) return;
  GameObject* rect = _rect ? _rect.get() : gameObject();
  _showing = shouldShow;
  // The old slide has to stop even before an instant move, or it would go on pulling the button to
  // its former target.
  Tween::cancel(_showTweenId);
  float target = shouldShow ? SHOW_X_POS : HIDE_X_POS;
  if (instant) {
    auto p = rect->rectTransform().anchoredPosition();
    rect->rectTransform().setAnchoredPosition({target, p.y});
    return;
  }
  _showTweenId = Tween::moveX(rect, target, 0.25f).setEase(Ease::OutQuad).setOnComplete(std::move(onComplete)).id();
}

void LobbySwitchButton::onClick() {
  MainLobby* lobby = MainLobby::instance();
  if (!_interactable || !lobby) return;
  lobby->switchLobbyState(lobby->lobbyState() == MainLobby::LobbyState::NORMAL ? MainLobby::LobbyState::VIP
                                                                                : MainLobby::LobbyState::NORMAL);
}

void LobbySwitchButton::spinIcons() {
  for (GameObject* icon : {_vipLobbyIcon.get(), _normalLobbyIcon.get()}) {
    if (!icon) continue;
    icon->rectTransform().setLocalEulerAngles({0, 0, 0});
    Tween::rotateZ(icon, -360.0f, 1.8f).setEase(Ease::InOutBack);
  }
}

void LobbySwitchButton::onAnimStart() {
  _interactable = false;
  MainLobby* lobby = MainLobby::instance();
  // The state is read as the half being entered, so the label that pointed there is the one
  // squashed away.
  bool toVip = lobby && lobby->lobbyState() == MainLobby::LobbyState::VIP;
  GameObject* leaving = toVip ? _vipLobbyText.get() : _normalLobbyText.get();
  GameObject* other = toVip ? _normalLobbyText.get() : _vipLobbyText.get();
  setScale(leaving, {1, 1, 1});
  setScale(other, {0, 0, 1});
  spinIcons();
  if (leaving) Tween::scale(leaving, engine::Vector3{2, 0, 1}, 0.25f).setEase(Ease::InBack);
  if (GameObject* canvas = _normalLobbyCanvas.get())
    Tween::alphaCanvas(canvas, toVip ? 1.0f : 0.0f, 1.8f).setEase(Ease::InSine);
}

void LobbySwitchButton::onAnimEnd() {
  _interactable = true;
  MainLobby* lobby = MainLobby::instance();
  bool toVip = lobby && lobby->lobbyState() == MainLobby::LobbyState::VIP;
  if (toVip) {
    // Starts twice as wide and with no height, the shape in which the other label left, then
    // springs to full size.
    setScale(_normalLobbyText.get(), {2, 0, 1});
    if (GameObject* t = _normalLobbyText.get()) Tween::scale(t, 1.0f, 0.25f).setEase(Ease::OutBack);
  } else {
    setScale(_vipLobbyText.get(), {2, 0, 1});
    setScale(_normalLobbyText.get(), {0, 0, 1});
    if (GameObject* t = _vipLobbyText.get()) Tween::scale(t, 1.0f, 0.25f).setEase(Ease::OutBack);
  }
}

void LobbySwitchButton::bindUI() {
  MainLobby* lobby = MainLobby::instance();
  bool vip = lobby && lobby->lobbyState() == MainLobby::LobbyState::VIP;
  if (GameObject* n = _normalLobbyIcon.get()) n->setActive(vip);
  if (GameObject* v = _vipLobbyIcon.get()) v->setActive(!vip);
  if (vip)
    if (GameObject* t = _normalLobbyText.get()) {
      setScale(t, {3, 0, 1});
      Tween::scale(t, 1.0f, 0.35f).setDelay(0.25f).setEase(Ease::OutBack);
    }
}

}  // namespace com::ostrevan::system
