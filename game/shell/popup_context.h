#pragma once
// The per-popup settings record (`PopupContext`) and the table of all 59 popups' settings,
// which lives as data in data/popup_contexts.json (built into the game): one row per `PopupId`, with the resource
// path the popup's object is built from, its memory floor and its close/open flags.

#include <string>
#include <vector>

namespace com::ostrevan::system {

class PopupContext {
 public:
  PopupContext() = default;
  PopupContext(std::string filePath, int popupId) : _filePath(std::move(filePath)), _popupId(popupId) {}

  const std::string& filePath() const { return _filePath; }
  int popupId() const { return _popupId; }
  int minSystemMemory() const { return _minSystemMemory; }
  float groupDelaySeconds() const { return _groupDelaySeconds; }
  bool setActiveOnActivate() const { return _setActiveOnActivate; }
  bool destroyOnClose() const { return _destroyOnClose; }
  void setDestroyOnClose(bool v) { _destroyOnClose = v; }
  bool destroyOnStateChange() const { return _destroyOnStateChange; }
  bool ignoreCloseAll() const { return _ignoreCloseAll; }
  bool closeAllOnOpen() const { return _closeAllOnOpen; }
  void setCloseAllOnOpen(bool v) { _closeAllOnOpen = v; }

  // Editor data is filled through these; nothing in the game changes them after start-up.
  void setFilePath(std::string p) { _filePath = std::move(p); }
  void setPopupId(int id) { _popupId = id; }
  void setMinSystemMemory(int mb) { _minSystemMemory = mb; }
  void setGroupDelaySeconds(float s) { _groupDelaySeconds = s; }
  void setSetActiveOnActivate(bool v) { _setActiveOnActivate = v; }
  void setIgnoreCloseAll(bool v) { _ignoreCloseAll = v; }

  template <class V>
  void fields(V& v) {
    v("_filePath", _filePath);
    v("_popupId", _popupId);
    v("_minSystemMemory", _minSystemMemory);
    v("_groupDelaySeconds", _groupDelaySeconds);
    v("_setActiveOnActivate", _setActiveOnActivate);
    v("_destroyOnClose", _destroyOnClose);
    v("_destroyOnStateChange", _destroyOnStateChange);
    v("_ignoreCloseAll", _ignoreCloseAll);
    v("_closeAllOnOpen", _closeAllOnOpen);
  }

 private:
  std::string _filePath;
  int _popupId = -1;
  int _minSystemMemory = 1024;
  float _groupDelaySeconds = 0.25f;
  bool _setActiveOnActivate = false;
  bool _destroyOnClose = false;
  bool _destroyOnStateChange = false;
  bool _ignoreCloseAll = false;
  bool _closeAllOnOpen = true;
};

/// Number of popups; every `PopupId` lies in 0..POPUP_COUNT-1.
inline constexpr int POPUP_COUNT = 59;

/// The 59 contexts, index equal to id, read from the table's JSON text. Rows the text lacks or
/// that cannot be read keep the defaults with their id and the path "Popups/<id>"; `error`
/// receives a sentence for each problem (empty when all is well).
std::vector<PopupContext> readPopupContexts(const std::string& jsonText, std::string* error = nullptr);

/// The table shipped in data/popup_contexts.json (falls back as above when it is unreadable).
std::vector<PopupContext> loadPopupContexts();

}  // namespace com::ostrevan::system
