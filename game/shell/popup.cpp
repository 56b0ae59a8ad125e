/*
 * Implements the animation, activation and closing shared by all popups. Showing turns the panel
 * and fades the canvas group; a hide that should end in a close goes through a helper that waits
 * for the fade and then asks the manager to close. A counter of openings, raised by both
 * activation and showing, lets a finishing fade tell whether the popup was reopened meanwhile.
 * Content groups fade separately, each started after a growing delay.
 */
#include "game/shell/popup.h"

#include "engine/core/tween.h"
#include "game/shell/popup_manager.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::system {

engine::Event<> Popup::OnLeaderboardLocked;

Popup::~Popup() = default;

void Popup::HandleLockedLeaderboard() { OnLeaderboardLocked.invoke(); }

bool Popup::isOpen() const {
  PopupManager* manager = PopupManager::instance();
  return manager && manager->getOpenPopup<Popup>(context().popupId()) != nullptr;
}

void Popup::show(bool shouldShow, std::function<void()> onComplete) {
  _showing = shouldShow;
  if (shouldShow) ++_openings;
  using com::ostrevan::ui::SoundManager;
  SoundManager::playSound(shouldShow ? SoundManager::Sound::WOOSH : SoundManager::Sound::WOOSH_REVERSE);
  engine::Ease ease = shouldShow ? engine::Ease::InOutQuad : engine::Ease::OutQuad;
  if (engine::GameObject* panel = _mainPanel.get())
    engine::Tween::rotate(panel, shouldShow ? engine::Vector3{0, 0, 0} : engine::Vector3{90, 90, 0}, 0.2f)
        .setEase(ease);
  engine::GameObject* group = _canvasGroup.get();
  // Starting from the current alpha lets a reversed fade go on without a jump: a hide begun at 0.4
  // runs from 0.4 to 0. Without a group the value only times the completion.
  float from = group ? widgets::alpha(group) : (shouldShow ? 0.0f : 1.0f);
  engine::Handle<engine::GameObject> groupHandle(group);
  engine::Tween::value(gameObject(), from, shouldShow ? 1.0f : 0.0f, 0.2f,
                       [groupHandle](float v) {
                         if (engine::GameObject* g = groupHandle.get()) widgets::setAlpha(g, v);
                       })
      .setEase(ease)
      .setOnComplete(std::move(onComplete));
}

void Popup::close() {
  if (!canClose) return;
  if (PopupManager* manager = PopupManager::instance()) manager->closePopup(this);
}

void Popup::reset() {}

void Popup::hideThenClose(std::function<void()> beforeClose) {
  engine::Handle<Popup> self(this);
  // Hiding does not raise the counter, so only a reopen can change it: captured as 2 and found as
  // 3, the fade's end closes nothing.
  const int opening = _openings;
  show(false, [self, opening, beforeClose = std::move(beforeClose)] {
    Popup* popup = self.get();
    // Opened again while it faded out (a close-all, then a reopen): it stays open.
    if (!popup || popup->_openings != opening) return;
    if (beforeClose) beforeClose();
    // The qualified call skips the derived override; an override that itself calls hideThenClose
    // would otherwise start the fade again instead of closing.
    popup->Popup::close();
  });
}

void Popup::activate(bool shouldActivate) {
  _active = shouldActivate;
  if (shouldActivate) {
    ++_openings;
    // Opened again within a second of a forced close: this opening is not being forced shut.
    isForceClosing = false;
  }
  if (context().setActiveOnActivate()) {
    gameObject()->setActive(shouldActivate);
  } else {
    // Here the object stays active and only its input and canvases are switched, so tweens bound
    // to it can go on running.
    if (engine::GameObject* group = _canvasGroup.get()) widgets::setInteractable(group, shouldActivate);
    for (auto& canvas : _canvases)
      if (engine::Component* c = canvas.get()) c->setEnabled(shouldActivate);
  }
  if (!shouldActivate) {
    engine::Handle<Popup> self(this);
    // Bound to the popup's object; on an object switched off this waits for its next activation
    // frame like every tween of that object.
    engine::Tween::delayedCall(gameObject(), 1.0f, [self] {
      if (self) self->isForceClosing = false;
    });
  }
}

void Popup::showAllGroups(bool shouldShow, float timeEach, std::function<void()> onComplete) {
  // With no groups, nothing is scheduled and the completion is not called.
  if (_groups.empty()) return;
  float delay = context().groupDelaySeconds();
  engine::Handle<Popup> self(this);
  for (std::size_t i = 0; i < _groups.size(); ++i) {
    bool last = i + 1 == _groups.size();
    // Only the last group carries the completion, so it fires once, when that group's fade ends.
    std::function<void()> done = last ? onComplete : nullptr;
    // With the default delay of 0.25 s, three groups start at 0, 0.25 and 0.5 s. The index is
    // captured and checked again because the list may have changed by then.
    engine::Tween::delayedCall(gameObject(), delay * static_cast<float>(i), [self, i, shouldShow, timeEach, done] {
      if (self && i < self->_groups.size()) self->showGroup(self->_groups[i], shouldShow, timeEach, done);
    });
  }
}

void Popup::showGroup(const PopupGroup& group, bool shouldShow, float time, std::function<void()> onComplete) {
  engine::GameObject* object = group.gameObject.get();
  // The object must be active before the fade to be seen; when hiding, it is switched off only
  // once the fade has ended.
  if (shouldShow && object) object->setActive(true);
  engine::Handle<engine::GameObject> objectHandle(object);
  engine::Handle<engine::GameObject> groupHandle = group.canvasGroup;
  float from = groupHandle ? widgets::alpha(groupHandle.get()) : (shouldShow ? 0.0f : 1.0f);
  engine::Tween::value(gameObject(), from, shouldShow ? 1.0f : 0.0f, time,
                       [groupHandle](float v) {
                         if (engine::GameObject* g = groupHandle.get()) widgets::setAlpha(g, v);
                       })
      .setOnComplete([objectHandle, shouldShow, onComplete] {
        if (!shouldShow)
          if (engine::GameObject* o = objectHandle.get()) o->setActive(false);
        if (onComplete) onComplete();
      });
}

}  // namespace com::ostrevan::system
