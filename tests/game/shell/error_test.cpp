/*
 * Exercises the message dialog through Error::showMessage and its confirm handler: which buttons
 * show, when an action runs, and what a new message resets. The fixture adds a PopupManager before
 * a message is shown, and dialog() asks that manager for the open Error popup, so it gives null
 * once the dialog has closed. Opening and closing take frames, so checks on the dialog itself come
 * after a few ticks.
 */
#include "game/shell/error.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/shell/popup_manager.h"
#include "tests/support/engine_fixture.h"

namespace com::ostrevan::system {
namespace {

class MessageDialog : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    manager = engine::GameObject::create("PopupManager")->addComponent<PopupManager>();
  }
  Error* dialog() const { return manager->getOpenPopup<Error>(PopupManager::PopupId::ERROR); }
  PopupManager* manager = nullptr;
};

TEST_F(MessageDialog, ACancelCaptionWithoutACancelActionShowsTheConfirmButtonOnly) {
  Error::showMessage("UH OH!", "Something", "Ok!", "Cancel");
  tick(5);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_FALSE(dialog()->_cancelButton->activeSelf());
  EXPECT_FALSE(dialog()->_closeButton->activeSelf());
  Error::showMessage("Sure?", "Really", "Yes", "No", nullptr, [](Error*) {});
  tick(5);
  EXPECT_TRUE(dialog()->_cancelButton->activeSelf());
  EXPECT_TRUE(dialog()->_closeButton->activeSelf());
}

TEST_F(MessageDialog, EachActionRunsOnceAndTheDialogCloses) {
  int confirms = 0;
  Error::showMessage("T", "M", "Ok!", "Cancel", [&confirms](Error*) { ++confirms; });
  tick(5);
  Error* d = dialog();
  d->onConfirmClick();
  d->onConfirmClick();  // pressed again while it fades out
  tick(5);
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(MessageDialog, AnActionThatShowsANewMessageLeavesADialogThatCanBeAnswered) {
  int second = 0;
  // The action refills the dialog while its own confirm is still being handled, so the close that
  // follows a finished action must not take the new message with it.
  Error::showMessage("Name", "Empty name", "Ok!", "Cancel", [&second](Error*) {
    Error::showMessage("Name", "Try again", "Ok!", "Cancel", [&second](Error*) { ++second; });
  });
  tick(5);
  dialog()->onConfirmClick();
  tick(5);
  ASSERT_NE(dialog(), nullptr) << "the refilled dialog stays open";
  dialog()->onConfirmClick();
  tick(5);
  EXPECT_EQ(second, 1) << "and its new action runs";
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(MessageDialog, KeepingTheDialogOpenAndTheConfirmScaleIsSetOnEveryOpen) {
  Error::showMessage("T", "M", "Ok!", "Cancel", [](Error* d) { d->closeOnComplete = false; }, nullptr, true, 1.5f);
  tick(5);
  EXPECT_FLOAT_EQ(dialog()->_confirmButton->rectTransform().localScale().x, 1.5f);
  dialog()->onConfirmClick();
  tick(5);
  ASSERT_NE(dialog(), nullptr);
  dialog()->closeOnComplete = true;
  // The default arguments apply here: the 1.5 scale of the message before must not carry over.
  Error::showMessage("T", "M");
  tick(5);
  EXPECT_FLOAT_EQ(dialog()->_confirmButton->rectTransform().localScale().x, 1.0f);
}

TEST_F(MessageDialog, CloseAllOnOpenIsTheCallersChoice) {
  Error::showMessage("T", "M", "Ok!", "Cancel", nullptr, nullptr, false);
  // Read straight after the call, without a tick; the second call below must overwrite this value.
  EXPECT_FALSE(manager->popupContext(11)->closeAllOnOpen());
  Error::showMessage("T", "M", "Ok!", "Cancel", nullptr, nullptr, true);
  EXPECT_TRUE(manager->popupContext(11)->closeAllOnOpen());
}

}  // namespace
}  // namespace com::ostrevan::system
