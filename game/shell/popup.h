#pragma once
// The base of every popup: a component with a fixed `PopupId`, opened and closed only through
// the popup manager. It turns its main panel and fades its canvas group in `show`, switches its
// canvases (or its whole object) in `activate`, and shows its content groups one after another.
//
// Derived popups override the virtual operations (show, close, reset, activate, showAllGroups,
// showGroup); a popup that animates out overrides `close` to play `show(false)` first.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "game/shell/popup_context.h"

namespace com::ostrevan::system {

/// A part of a popup's content that shows after the parts before it.
struct PopupGroup {
  engine::Handle<engine::GameObject> gameObject;
  /// The object that carries the group's canvas group.
  engine::Handle<engine::GameObject> canvasGroup;
};

class Popup : public engine::Component {
 public:
  using LeaderboardLocked = std::function<void()>;
  ~Popup() override;
  /// Raised when a popup's link to the leaderboards is used before they unlock.
  static engine::Event<> OnLeaderboardLocked;
  static void HandleLockedLeaderboard();

  /// The settings the manager gave this popup on its last open (shared with the manager's list).
  PopupContext& context() { return *_context; }
  const PopupContext& context() const { return *_context; }
  void setContext(std::shared_ptr<PopupContext> context) { _context = std::move(context); }

  /// Called once after the popup has closed, then cleared.
  std::function<void()> onClose;
  /// False makes `close` (and the manager's close-all) leave the popup open.
  bool canClose = true;
  /// Set by the manager's close-all; cleared 1 s after the popup is deactivated.
  bool isForceClosing = false;

  bool showing() const { return _showing; }
  bool active() const { return _active; }
  /// True while the manager's open list holds a popup with this popup's id.
  bool isOpen() const;

  virtual void show(bool shouldShow, std::function<void()> onComplete = nullptr);
  /// Hides with the popup animation, then runs `beforeClose` and closes through the manager,
  /// unless the popup was opened again while it faded out, which keeps it open.
  void hideThenClose(std::function<void()> beforeClose = nullptr);
  virtual void close();
  virtual void reset();
  virtual void activate(bool shouldActivate);
  virtual void showAllGroups(bool shouldShow, float timeEach = 0.25f, std::function<void()> onComplete = nullptr);
  virtual void showGroup(const PopupGroup& group, bool shouldShow, float time = 0.25f,
                         std::function<void()> onComplete = nullptr);

  // Layout wiring, done by each popup's builder.
  /// A canvas (any component that draws a layer) switched by `activate`.
  void addCanvas(engine::Component* canvas) { _canvases.emplace_back(canvas); }
  /// The object carrying the canvas group of the whole popup.
  void setCanvasGroup(engine::GameObject* group) { _canvasGroup = group; }
  engine::GameObject* canvasGroup() const { return _canvasGroup.get(); }
  void setMainPanel(engine::GameObject* panel) { _mainPanel = panel; }
  engine::GameObject* mainPanel() const { return _mainPanel.get(); }
  void addGroup(PopupGroup group) { _groups.push_back(std::move(group)); }
  const std::vector<PopupGroup>& groups() const { return _groups; }

 protected:
  std::shared_ptr<PopupContext> _context = std::make_shared<PopupContext>();
  std::vector<engine::Handle<engine::Component>> _canvases;
  std::vector<PopupGroup> _groups;
  engine::Handle<engine::GameObject> _canvasGroup;
  engine::Handle<engine::GameObject> _mainPanel;
  bool _showing = false;
  bool _active = false;
  /// Rises with every activation and every show, so a fade-out that outlives a reopen knows
  /// it is stale.
  int _openings = 0;
};

}  // namespace com::ostrevan::system
