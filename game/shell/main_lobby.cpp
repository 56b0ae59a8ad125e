#include "game/shell/main_lobby.h"

namespace com::ostrevan::system {

namespace {
MainLobby* g_instance = nullptr;
}

MainLobby* MainLobby::instance() { return g_instance; }

void MainLobby::awake() { g_instance = this; }

void MainLobby::onDestroy() {
  if (g_instance == this) g_instance = nullptr;
}

void MainLobby::activate(bool shouldActivate) {
  _activated = shouldActivate;
  if (engine::GameObject* content = _content.get()) content->setActive(shouldActivate);
}

}  // namespace com::ostrevan::system
