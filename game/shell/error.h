#pragma once
// The game's one modal message and confirmation dialog (popup ERROR): a title, a rich-text
// message, a confirm button and, when the caller gives a cancel action, a cancel and a close
// button. Each action runs once. The dialog is built by `Error::build` at the reference
// resolution; before the lobby exists (during start-up) it shows on its own, outside the
// popup manager.

#include <functional>
#include <string>

#include "game/shell/popup.h"

namespace com::ostrevan::system {

class Error : public Popup {
 public:
  using Action = std::function<void(Error*)>;

  static void showMessage(const std::string& title, const std::string& message,
                          const std::string& confirmButtonText = "Ok!", const std::string& cancelButtonText = "Cancel",
                          Action onConfirm = nullptr, Action onCancel = nullptr, bool closeAllOnOpen_ = true,
                          float confirmButtonScale = 1.0f);

  void onConfirmClick();
  void onCancelClick();
  void close() override;
  void reset() override;

  /// Whether a button press closes the dialog. Nothing resets it between uses of the kept
  /// dialog: a caller that sets it false sets it back.
  bool closeOnComplete = true;

  // The objects carrying the texts and buttons (each may be absent).
  engine::Handle<engine::GameObject> titleText, messageText, confirmText, cancelText;
  engine::Handle<engine::GameObject> _confirmButton, _cancelButton, _closeButton;

  /// Builds the dialog's objects under `parent` (the popup manager's builder).
  static engine::GameObject* build(engine::GameObject* parent);

 private:
  void fill(const std::string& title, const std::string& message, const std::string& confirmButtonText,
            const std::string& cancelButtonText, Action onConfirm, Action onCancel, float confirmButtonScale);
  void press(Action& action);
  void setButtonsInteractable(bool interactable);

  Action _onConfirm;
  Action _onCancel;
  /// Rises with every fill, so a press can tell whether its callback refilled the dialog.
  int _fillCount = 0;
  bool _standalone = false;
};

}  // namespace com::ostrevan::system
