#pragma once
// An on/off control. A click flips it (raising onValueChanged); its graphic (a checkmark)
// shows while it is on. Toggles in a ToggleGroup are exclusive: turning one on turns the
// others off, and unless the group allows it the last one on cannot be turned off.

#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>, public input::PointerClickHandler {
 public:
  Toggle() = default;
  Toggle(const Toggle& other);
  ~Toggle() override;

  bool isOn() const { return _isOn; }
  /// Sets the value; a change raises onValueChanged and tells the group.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  /// The graphic shown while on.
  Graphic* graphic() const { return _graphic.get(); }
  void setGraphic(Graphic* g);
  ToggleGroup* group() const { return _group.get(); }
  void setGroup(ToggleGroup* group);

  UiEvent<bool>& onValueChanged() { return _onValueChanged; }
  void OnPointerClick(input::PointerEventData& e) override;
  void onCloned(const CloneMap& map) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void set(bool on, bool notify);
  void showGraphic();

  bool _isOn = false;
  Handle<Graphic> _graphic;
  Handle<ToggleGroup> _group;
  UiEvent<bool> _onValueChanged;
};

class ToggleGroup : public Cloneable<ToggleGroup> {
 public:
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& other) : Cloneable(other), _allowSwitchOff(other._allowSwitchOff) {}

  bool allowSwitchOff() const { return _allowSwitchOff; }
  void setAllowSwitchOff(bool v) { _allowSwitchOff = v; }

  /// Turns every other toggle of the group off.
  void notifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool anyTogglesOn() const;
  std::vector<Toggle*> activeToggles() const;
  void setAllTogglesOff(bool sendCallback = true);

  void registerToggle(Toggle* t);
  void unregisterToggle(Toggle* t);

 protected:
  void start() override { ensureValidState(); }

 private:
  /// Without switch-off, one toggle must be on once the group starts.
  void ensureValidState();
  bool _allowSwitchOff = false;
  std::vector<Handle<Toggle>> _toggles;
};

}  // namespace engine::ui
