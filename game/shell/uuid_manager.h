#pragma once
// The device identifier by which the game server knows the player. A component of the start-up
// scene that survives scene loads; it reads the identifier once when the login asks, and the
// login waits until it is there. The restart destroys it and the next start reads it anew.

#include <string>

#include "engine/core/component.h"

namespace com::ostrevan::system {

class UUIDManager : public engine::Component {
 public:
  static UUIDManager* instance();

  /// Reads the identifier (once); a failed read leaves `device` empty and `initialized` false.
  void init();
  /// Reads again after a failed read (the player asked to retry).
  void retry();

  const std::string& device() const { return _device; }
  bool initialized() const { return _initialized; }

  // Secure storage of other platforms: without effect here.
  void set(const std::string& key, const std::string& value, bool useTouchID);
  std::string get(const std::string& key, const std::string& touchIDMessage);
  std::string getOld(const std::string& key, const std::string& serviceName);
  void remove(const std::string& key);

  std::string oldKey;
  std::string defaultGeneratedKey;

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void initAndroid();

  std::string _device;
  bool _initialized = false;
  bool _read = false;
};

}  // namespace com::ostrevan::system
