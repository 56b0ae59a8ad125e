#include "game/data/player_settings_context.h"

#include "game/data/profile_services.h"
#include "platform/json/json_record.h"
#include "platform/prefs/preference_store.h"

namespace com::ostrevan::data {

void PlayerSettingsContext::changed() {
  save();
  SettingsChangedEvent.invoke();
}

void PlayerSettingsContext::setSfx(bool value) {
  _sfx = value;
  changed();
}
void PlayerSettingsContext::setVoice(bool value) {
  _voice = value;
  changed();
}
void PlayerSettingsContext::setCountSound(bool value) {
  _countSound = value;
  changed();
}
void PlayerSettingsContext::setMusicMuted(bool value) {
  _musicMuted = value;
  changed();
}
void PlayerSettingsContext::setFrameRate(int value) {
  _frameRate = value;
  applyFrameRate();
  changed();
}
void PlayerSettingsContext::setMusicVolume(float value) {
  _musicVolume = value;
  changed();
}

void PlayerSettingsContext::save() const {
  // Only the saved fields are written: the event's subscribers are not part of the record.
  platform::PreferenceStore::instance().setString(PLAYER_PREF_KEY, platform::json::write(*this));
}

void PlayerSettingsContext::load() {
  auto& prefs = platform::PreferenceStore::instance();
  // A text that cannot be read leaves the record as it is.
  if (prefs.hasKey(PLAYER_PREF_KEY)) platform::json::readInto(*this, prefs.getString(PLAYER_PREF_KEY));
  applyFrameRate();
}

void PlayerSettingsContext::toggleFPS() { setFrameRate(_frameRate == 30 ? 60 : 30); }

void PlayerSettingsContext::applyFrameRate() const {
  if (auto& sink = ProfileServices::instance().setTargetFrameRate) sink(targetFrameRateFor(_frameRate));
}

}  // namespace com::ostrevan::data
