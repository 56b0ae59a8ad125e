/*
 * Fills one reusable dialog with texts and callbacks, shows it, and runs the callback of the
 * pressed button. A request goes through the popup manager when there is one; otherwise a
 * standalone dialog is built once and reused while it lives. Both ways end in fill, which raises
 * _fillCount. Callbacks and fade-outs compare that count with the one they started from, so a
 * newer message is not closed by the end of an older one.
 */
#include "game/shell/error.h"

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"
#include "game/ui/sound_manager.h"

namespace com::ostrevan::system {

namespace {
constexpr int kErrorId = static_cast<int>(PopupManager::PopupId::ERROR);
// A handle and not a pointer, because close destroys the standalone dialog; an empty handle makes
// the next showMessage build a fresh one.
engine::Handle<Error> g_standalone;

void setText(const engine::Handle<engine::GameObject>& text, const std::string& value) {
  if (auto* t = text.get()) widgets::setText(t, value);
}
void setShown(const engine::Handle<engine::GameObject>& button, bool shown) {
  if (auto* b = button.get()) b->setActive(shown);
}
}  // namespace

void Error::showMessage(const std::string& title, const std::string& message, const std::string& confirmButtonText,
                        const std::string& cancelButtonText, Action onConfirm, Action onCancel, bool closeAllOnOpen_,
                        float confirmButtonScale) {
  PopupManager* manager = PopupManager::instance();
  if (!manager) {
    // Start-up has no popup manager yet: the dialog stands on its own above the loading screen.
    Error* dialog = g_standalone.get();
    if (!dialog) {
      engine::GameObject* root = build(nullptr);
      dialog = root ? root->getComponent<Error>() : nullptr;
      if (!dialog) return;
      // Makes close destroy the object itself instead of going through Popup::close.
      dialog->_standalone = true;
      dialog->context().setPopupId(kErrorId);
      g_standalone = dialog;
      dialog->activate(true);
    }
    // closeAllOnOpen_ has no effect on this path, since there is no manager to act on it.
    dialog->fill(title, message, confirmButtonText, cancelButtonText, std::move(onConfirm), std::move(onCancel),
                 confirmButtonScale);
    return;
  }
  // Set on every call, before the popup is opened, so that a value left by an earlier message does
  // not carry over.
  if (PopupContext* context = manager->popupContext(kErrorId)) context->setCloseAllOnOpen(closeAllOnOpen_);
  manager->openPopup<Error>(PopupManager::PopupId::ERROR,
                            [=](Error* dialog) mutable {
                              // The lambda holds its own copies of the texts and actions; it has
                              // to be mutable so that the actions can be moved out of them.
                              dialog->fill(title, message, confirmButtonText, cancelButtonText, std::move(onConfirm),
                                           std::move(onCancel), confirmButtonScale);
                            });
}

void Error::fill(const std::string& title, const std::string& message, const std::string& confirmButtonText,
                 const std::string& cancelButtonText, Action onConfirm, Action onCancel, float confirmButtonScale) {
  ++_fillCount;
  // From here on the members are tested, not the parameters, which have been moved from.
  _onConfirm = std::move(onConfirm);
  _onCancel = std::move(onCancel);
  if (auto* b = _confirmButton.get())
    b->rectTransform().setLocalScale({confirmButtonScale, confirmButtonScale, confirmButtonScale});
  setText(titleText, title);
  setText(messageText, message);
  setText(confirmText, confirmButtonText);
  // Undoes the disabling done by the previous press or close, as the same dialog may be used
  // again.
  setButtonsInteractable(true);
  setShown(_cancelButton, false);
  setShown(_closeButton, false);
  // Alone, the confirm button sits in the middle. With a cancel action it moves to 250 opposite
  // the cancel button at -250: 500 apart and 440 wide, they leave a gap of 60 at scale 1.
  if (auto* b = _confirmButton.get()) b->rectTransform().setAnchoredPosition({_onCancel ? 250.0f : 0.0f, -262.0f});
  if (_onCancel) {
    setText(cancelText, cancelButtonText);
    setShown(_cancelButton, true);
    setShown(_closeButton, true);
  }
  engine::Handle<Error> self(this);
  // The handle keeps the delayed call harmless when the dialog is destroyed within the quarter
  // second.
  engine::Tween::delayedCall(gameObject(), 0.25f, [self] {
    if (self) self->show(true);
  });
}

void Error::setButtonsInteractable(bool interactable) {
  for (auto* button : {_confirmButton.get(), _cancelButton.get(), _closeButton.get()})
    if (button) widgets::setInteractable(button, interactable);
}

void Error::press(Action& action) {
  com::ostrevan::ui::SoundManager::playSound(com::ostrevan::ui::SoundManager::Sound::DAUB);
  // Taken and cleared before it runs: a callback that shows a new message refills this dialog,
  // and the new message must keep its callback and live buttons.
  Action callback = std::move(action);
  action = nullptr;
  // Standalone, showMessage refills at once: if the count was 3 and the callback shows a new
  // message, it is 4 on return and the press stops there.
  int fillBefore = _fillCount;
  engine::Handle<Error> self(this);
  if (callback) callback(this);
  // The handle is tested first because the callback may have destroyed the dialog, and then no
  // member may be read.
  if (!self || _fillCount != fillBefore) return;
  if (closeOnComplete)
    close();
  else
    setButtonsInteractable(false);
}

void Error::onConfirmClick() { press(_onConfirm); }
void Error::onCancelClick() { press(_onCancel); }

// Disables the buttons at once, so that no second press lands during the fade, and does the real
// closing when the fade ends.
void Error::close() {
  setButtonsInteractable(false);
  engine::Handle<Error> self(this);
  int fill = _fillCount;
  show(false, [self, fill] {
    Error* dialog = self.get();
    // A message shown while this one faded out keeps the dialog open.
    if (!dialog || dialog->_fillCount != fill) return;
    if (dialog->_standalone) {
      engine::destroy(dialog->gameObject());
      return;
    }
    // The qualified call reaches the base class version; a plain close() would come back to this
    // override and start another fade.
    dialog->Popup::close();
  });
}

// Brings the dialog back to its one-button form before the base class resets the rest.
void Error::reset() {
  setShown(_closeButton, false);
  setShown(_cancelButton, false);
  Popup::reset();
}

}  // namespace com::ostrevan::system

// ---- Layout ----------------------------------------------------------------------------------

namespace com::ostrevan::system {

engine::GameObject* Error::build(engine::GameObject* parent) {
  using namespace screen;
  engine::GameObject* root = engine::GameObject::create("Error", parent);
  Error* dialog = root->addComponent<Error>();
  // Above every other popup: it reports what went wrong with them.
  const PopupFrame frame = buildPopupFrame(dialog, {1200, 720}, "", 600);
  engine::GameObject* panel = frame.panel;
  dialog->titleText = frame.title;

  // The game's messages highlight in yellow and white: they sit on a dark inset to stay legible.
  image(box(panel, "MessageBackground", {0, 8}, {1100, 372}), "rounded_16", true, engine::Color::rgb(0x3A1D63));
  engine::GameObject* message = box(panel, "Message", {0, 8}, {1040, 340});
  auto* body = text(message, "", kBody, false, colors::white);
  body->setLineSpacing(1.15f);
  dialog->messageText = message;

  engine::GameObject* confirmLabel = nullptr;
  engine::GameObject* confirm = button(panel, "ConfirmButton", {0, -262}, {440, 112}, "button_primary", "Ok!", &confirmLabel);
  dialog->_confirmButton = confirm;
  dialog->confirmText = confirmLabel;
  engine::GameObject* cancelLabel = nullptr;
  engine::GameObject* cancel =
      button(panel, "CancelButton", {-250, -262}, {440, 112}, "button_danger", "Cancel", &cancelLabel);
  dialog->_cancelButton = cancel;
  dialog->cancelText = cancelLabel;
  engine::GameObject* close = frame.closeButton;
  dialog->_closeButton = close;
  // Hidden until fill finds a cancel action.
  cancel->setActive(false);
  close->setActive(false);

  engine::Handle<Error> handle(dialog);
  confirm->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->onConfirmClick();
  });
  // The close button counts as a cancel: both run _onCancel, so closing the dialog that way still
  // tells the caller.
  for (engine::GameObject* b : {cancel, close})
    b->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
      if (handle) handle->onCancelClick();
    });
  return root;
}

namespace {
// The comma expression registers the builder and yields true, which lets the registration run as
// the initialiser of a namespace-scope constant.
const bool kRegistered = (PopupManager::registerPopup(PopupManager::PopupId::ERROR, &Error::build), true);
}

}  // namespace com::ostrevan::system
