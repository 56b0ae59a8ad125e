#pragma once
// The lobby scene's screens as the lobby scene builds them: the lobby with its tile row,
// bottom bar, switch button and banner; the top bar with its counters; the toast. Each
// builder makes its root object and returns its component, wired.

namespace com::ostrevan::system {

class MainLobby;
class TopHUD;
class ToastNotif;

MainLobby* buildMainLobby();
TopHUD* buildTopHUD();
ToastNotif* buildToastNotif();

/// Registers the procedural room pictures ("roomart_<number>_<RRGGBB>_<RRGGBB>"): a landscape
/// in the room's two frame colours, different for every room number. Safe to call repeatedly.
void registerRoomArt();

}  // namespace com::ostrevan::system
