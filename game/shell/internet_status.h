#pragma once
// How the game last found its connection to the game server. Reached as MainGame::InternetStatus.

namespace com::ostrevan::system {

enum class InternetStatus : int {
  NOT_CHECKED = -1,
  NO_INTERNET = 0,
  CONNECTED_NORMAL = 1,
  // Reachable, but the device's clock disagrees with the server's.
  CONNECTED_TIME_WIZARD = 2,
};

}  // namespace com::ostrevan::system
