/*
 * Keeps an on/off value per toggle and the rule that binds the toggles of one group. Changes go
 * through set(), which may refuse to go off, tells the group when going on, then updates the
 * graphic and raises the event. The group reaches its members through handles that can go empty,
 * and toggles register with it while they are enabled.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// Listeners are not copied, so a clone starts with none.
Toggle::Toggle(const Toggle& other)
    : Cloneable(other), _isOn(other._isOn), _graphic(other._graphic), _group(other._group) {}

Toggle::~Toggle() {
  if (ToggleGroup* g = _group.get()) g->unregisterToggle(this);
}

// The copied handles still refer to the original's graphic and group, so both are passed through
// the clone map.
void Toggle::onCloned(const CloneMap& map) {
  Selectable::onCloned(map);
  _graphic = map.map(_graphic);
  _group = map.map(_group);
}

void Toggle::setGraphic(Graphic* g) {
  _graphic = g;
  showGraphic();
}

void Toggle::setGroup(ToggleGroup* group) {
  if (ToggleGroup* old = _group.get()) old->unregisterToggle(this);
  _group = group;
  // A disabled toggle is only remembered here; onEnable registers it later.
  if (group && isActiveAndEnabled()) {
    group->registerToggle(this);
    if (_isOn) group->notifyToggleOn(this);
  }
}

void Toggle::onEnable() {
  Selectable::onEnable();
  if (ToggleGroup* g = _group.get()) g->registerToggle(this);
  showGraphic();
}

void Toggle::onDisable() {
  Selectable::onDisable();
  if (ToggleGroup* g = _group.get()) g->unregisterToggle(this);
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

void Toggle::set(bool on, bool notify) {
  if (_isOn == on) return;
  ToggleGroup* g = _group.get();
  // The last toggle on in a group that forbids switching off stays on.
  if (!on && g && isActiveAndEnabled() && !g->allowSwitchOff()) {
    bool another = false;
    for (Toggle* t : g->activeToggles()) another = another || t != this;
    if (!another) return;
  }
  _isOn = on;
  // _isOn is already true here. The others' off callbacks run inside this call, before this
  // toggle's own on callback.
  if (on && g && isActiveAndEnabled()) g->notifyToggleOn(this, notify);
  showGraphic();
  if (notify) _onValueChanged.invoke(_isOn);
}

void Toggle::showGraphic() {
  if (Graphic* g = _graphic.get()) g->setRendererAlpha(_isOn ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(input::PointerEventData&) {
  if (isInteractable()) setIsOn(!_isOn);
}

void ToggleGroup::registerToggle(Toggle* t) {
  for (const auto& h : _toggles)
    if (h.get() == t) return;
  _toggles.emplace_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t) {
  // Handles whose toggle is gone are swept out along with the one asked for.
  _toggles.erase(std::remove_if(_toggles.begin(), _toggles.end(), [&](const Handle<Toggle>& h) { return !h || h.get() == t; }),
                 _toggles.end());
}

void ToggleGroup::notifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Turning the others off is always allowed here: `toggle` stays on.
  bool keep = _allowSwitchOff;
  _allowSwitchOff = true;
  // Walks a copy because callbacks may register or unregister toggles and so change _toggles.
  for (auto& h : std::vector<Handle<Toggle>>(_toggles)) {
    Toggle* t = h.get();
    if (!t || t == toggle || !t->isOn()) continue;
    if (sendCallback) {
      t->setIsOn(false);
    } else {
      t->setIsOnWithoutNotify(false);
    }
  }
  _allowSwitchOff = keep;
}

bool ToggleGroup::anyTogglesOn() const { return !activeToggles().empty(); }

std::vector<Toggle*> ToggleGroup::activeToggles() const {
  std::vector<Toggle*> out;
  for (const auto& h : _toggles)
    if (Toggle* t = h.get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::setAllTogglesOff(bool sendCallback) {
  bool keep = _allowSwitchOff;
  // Without this the last toggle on would refuse to go off in set().
  _allowSwitchOff = true;
  for (auto& h : std::vector<Handle<Toggle>>(_toggles)) {
    if (Toggle* t = h.get()) {
      if (sendCallback) {
        t->setIsOn(false);
      } else {
        t->setIsOnWithoutNotify(false);
      }
    }
  }
  _allowSwitchOff = keep;
}

// Turns on the first live toggle in registration order, with its callback, when none is on.
void ToggleGroup::ensureValidState() {
  if (_allowSwitchOff || anyTogglesOn()) return;
  for (const auto& h : _toggles) {
    if (Toggle* t = h.get()) {
      t->setIsOn(true);
      return;
    }
  }
}

}  // namespace engine::ui
