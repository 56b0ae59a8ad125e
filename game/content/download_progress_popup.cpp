/*
 * Carries one download from an unsent request to the player's confirmation or cancel. open() hands
 * its arguments to the popup manager, whose callback runs fill(); that resets the state, hooks the
 * request's progress report and sends the request once the popup has been shown. Progress reports
 * set a target share, update() eases the bar towards it, and a full share brings in the confirm
 * button. Confirm and cancel both end in close(). Delayed callbacks compare the _openCount they
 * captured with the present one, so those of an earlier opening do nothing.
 */
#include "game/content/download_progress_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/shell/popup_frame.h"
#include "game/shell/popup_manager.h"
#include "game/shell/screen_parts.h"
#include "game/shell/shell_widgets.h"

namespace com::ostrevan::content {

using system::PopupManager;
namespace widgets = system::widgets;

namespace {
constexpr float kConfirmPopInScale = 0.5f;

// Gives null for an empty handle, so callers must test the result before drawing.
engine::ui::Image* imageOf(const engine::Handle<engine::GameObject>& o) {
  return o ? o->getComponent<engine::ui::Image>() : nullptr;
}
}  // namespace

void DownloadProgressPopup::open(server::ServerRequestPtr request, const std::string& header,
                                 const std::string& subtitle, const std::string& confirmText,
                                 const std::string& backgroundSprite, std::function<void()> onComplete) {
  PopupManager* manager = PopupManager::instance();
  // Without a manager the request is not sent and `onComplete` does not run.
  if (!manager) return;
  // The callback captures copies, not references, so it stays valid even if it runs after open()
  // has returned.
  manager->openPopup<DownloadProgressPopup>(
      PopupManager::PopupId::DOWNLOAD_PROGRESS,
      [request, header, subtitle, confirmText, backgroundSprite, onComplete](DownloadProgressPopup* popup) {
        popup->fill(request, header, subtitle, confirmText, backgroundSprite, onComplete);
      });
}

void DownloadProgressPopup::fill(server::ServerRequestPtr request, const std::string& header,
                                 const std::string& subtitle, const std::string& confirmText,
                                 const std::string& backgroundSprite, std::function<void()> onComplete) {
  // Raised before the null check, so that even an opening without a request makes the callbacks of
  // the previous one stale.
  ++_openCount;
  if (!request) {
    // Nothing to download (the package is current): nothing to show either.
    _currentRequest = nullptr;
    _onComplete = nullptr;
    system::Popup::close();
    return;
  }
  _finished = false;
  _currentProgress = 0.0f;
  _currentRequest = request;
  _onComplete = std::move(onComplete);
  _header = header;

  engine::Handle<DownloadProgressPopup> self(this);
  const int openCount = _openCount;
  // The progress callback is stored with the request itself; a shared pointer in it would let the
  // request keep itself alive.
  std::weak_ptr<server::ServerRequest> weak = request;
  request->request().onProgress = [self, openCount, weak](std::uint64_t got, std::uint64_t total) {
    auto r = weak.lock();
    if (self && r && self->_openCount == openCount) self->OnProgress(r, got, total);
  };

  showHeader("0%");
  widgets::setText(_subtitleText.get(), subtitle);
  if (auto* s = _subtitleText.get()) s->setActive(true);
  widgets::setText(_confirmText.get(), confirmText);
  // The button starts hidden at half size, which gives OnRequestComplete() something to scale up
  // from.
  if (auto* b = _confirmButton.get()) {
    b->setActive(false);
    b->rectTransform().setLocalScale({kConfirmPopInScale, kConfirmPopInScale, kConfirmPopInScale});
  }
  // update() eases from the present fill, so an amount left from an earlier opening would
  // otherwise be seen sliding back.
  if (auto* bar = imageOf(_progressBarImage)) bar->setFillAmount(0.0f);
  if (auto* bg = imageOf(_backgroundImage)) {
    if (!backgroundSprite.empty()) {
      bg->setSprite(backgroundSprite);
      // A given picture gets a grey tint of about 0.72 at about 0.62 opacity; the default one gets
      // black at about 0.38, the same values build() starts with.
      bg->setColor({184.0f / 255.0f, 184.0f / 255.0f, 184.0f / 255.0f, 159.0f / 255.0f});
    } else {
      bg->setSprite(_defaultBackgroundSprite);
      bg->setColor({0.0f, 0.0f, 0.0f, 98.0f / 255.0f});
    }
  }
  // Cancelling while the popup is still appearing clears _currentRequest, so this check also keeps
  // a cancelled request from being sent.
  show(true, [self, openCount, request] {
    if (self && self->_openCount == openCount && self->_currentRequest == request) request->send();
  });
}

// Rebuilds the whole title from the stored header on each report: "Cave" with "50%" becomes
// "Cave<size=-30> (50%)</size>".
void DownloadProgressPopup::showHeader(const std::string& progressText) {
  widgets::setText(_headerText.get(), _header + "<size=-30> (" + progressText + ")</size>");
}

void DownloadProgressPopup::OnProgress(const server::ServerRequestPtr& request, std::uint64_t downloaded,
                                       std::uint64_t downloadLength) {
  // After abort() the current request is null, so late reports of the cancelled download end here.
  if (request != _currentRequest) return;
  if (downloadLength == 0) {
    // The store did not say how long the file is: count what has come instead of a share.
    showHeader(std::to_string(downloaded / 1024) + " KB");
    return;
  }
  // Divided as doubles because whole-number division would give 0 until the end. 50 of 200 bytes
  // gives 0.25, shown as "25%".
  _currentProgress = static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(downloadLength));
  showHeader(std::to_string(static_cast<long long>(std::lround(_currentProgress * 100.0f))) + "%");
  // The test uses the unrounded share: 0.996 already reads "100%" but does not bring in the
  // button. _finished keeps a repeated full report from starting the animation again.
  if (_currentProgress >= 1.0f && !_finished) OnRequestComplete();
}

// Setting _finished also changes what the cancel button does: from here on abort() behaves as a
// confirmation.
void DownloadProgressPopup::OnRequestComplete() {
  _finished = true;
  if (auto* s = _subtitleText.get()) s->setActive(false);
  if (auto* b = _confirmButton.get()) {
    b->setActive(true);
    engine::Tween::scale(b, engine::Vector3{1.0f, 1.0f, 1.0f}, 0.5f).setEase(engine::Ease::OutBack);
  }
}

// The fill as drawn, which trails currentProgress() while update() catches up; 0 when there is no
// bar image.
float DownloadProgressPopup::barFill() const {
  auto* bar = imageOf(_progressBarImage);
  return bar ? bar->fillAmount() : 0.0f;
}

void DownloadProgressPopup::update() {
  auto* bar = imageOf(_progressBarImage);
  if (!bar) return;
  // Each frame closes this part of the remaining gap. At 0.02 s the step is 0.1, so a bar at 0.2
  // with a target of 0.7 moves to 0.25. A frame longer than 0.2 s gives a step above 1 and
  // overshoots the target; the clamp then keeps the fill within 0 and 1.
  const float step = engine::Time::deltaTime() * 5.0f;
  const float fillNow = bar->fillAmount();
  bar->setFillAmount(std::clamp(fillNow + (_currentProgress - fillNow) * step, 0.0f, 1.0f));
}

// The callback is taken out of the member before it runs, so a second click during the hide
// animation finds none and cannot run it twice. The explicit null is needed because a moved-from
// std::function has no guaranteed state.
void DownloadProgressPopup::onConfirmClick() {
  auto done = std::move(_onComplete);
  _onComplete = nullptr;
  if (done) done();
  close();
}

void DownloadProgressPopup::abort() {
  if (_finished) {
    onConfirmClick();
    return;
  }
  // Dropped before the request is aborted, so nothing that follows from the abort can run the
  // completion callback.
  _onComplete = nullptr;
  if (_currentRequest) _currentRequest->abort();
  _currentRequest = nullptr;
  close();
}

// Hides first and lets the base class close once that is done. If the popup is opened again
// meanwhile, the count differs and the old hide does not close the new opening. The base call is
// qualified because a plain close() would come back here.
void DownloadProgressPopup::close() {
  engine::Handle<DownloadProgressPopup> self(this);
  const int openCount = _openCount;
  show(false, [self, openCount] {
    if (self && self->_openCount == openCount) self->system::Popup::close();
  });
}

// ---- Caption animation -------------------------------------------------------------------------

void DownloadingTextAnim::update() {
  // The text is rewritten only when the whole second changes, not on every frame.
  const int second = static_cast<int>(std::floor(engine::Time::time()));
  if (second == _lastSecond) return;
  _lastSecond = second;
  static const char* const kDots[] = {"", ".", ".."};
  // The double remainder keeps the index within 0 to 2 even for a negative second. Second 7 gives
  // index 1, so one dot.
  widgets::setText(_downloadText.get(), _baseText + kDots[((second % 3) + 3) % 3] + " " + _postText);
}

// ---- Layout ----------------------------------------------------------------------------------

engine::GameObject* DownloadProgressPopup::build(engine::GameObject* parent) {
  using namespace system::screen;
  engine::GameObject* root = engine::GameObject::create("DownloadProgressPopup", parent);
  auto* popup = root->addComponent<DownloadProgressPopup>();
  const system::PopupFrame frame = system::buildPopupFrame(popup, {1200, 720}, "");
  engine::GameObject* panel = frame.panel;
  popup->_headerText = frame.title;

  // The room's own picture, dimmed, behind the texts; a dark inset when there is none.
  engine::GameObject* backdrop = box(panel, "Background", {0, 40}, {1100, 300});
  image(backdrop, popup->_defaultBackgroundSprite, false, engine::Color{0.0f, 0.0f, 0.0f, 98.0f / 255.0f});
  popup->_backgroundImage = backdrop;
  image(box(panel, "Inset", {0, 40}, {1100, 300}), "rounded_16", true, engine::Color{0.17f, 0.07f, 0.3f, 0.45f});
  engine::GameObject* caption = box(panel, "Caption", {0, 110}, {1000, 110});
  // The same text the animation writes for zero dots.
  text(caption, "dOWNLOADING \n (:", kBody, true, colors::accent);
  auto* anim = caption->addComponent<DownloadingTextAnim>();
  anim->_downloadText = caption;
  engine::GameObject* subtitle = box(panel, "Subtitle", {0, -10}, {1000, 110});
  text(subtitle, "", kBody, false, colors::white);
  popup->_subtitleText = subtitle;

  engine::GameObject* track = box(panel, "ProgressTrack", {0, -170}, {1000, 48});
  image(track, "pill", true, engine::Color::rgb(0x3A1D63));
  // Inside the 1000 by 48 track this leaves a margin of 8 at each end and 7 above and below.
  engine::GameObject* fill = box(track, "ProgressBar", {0, 0}, {984, 34});
  auto* bar = image(fill, "white", false, engine::Color::rgb(0x2ECC71));
  bar->setType(engine::ui::Image::Type::Filled);
  bar->setFillMethod(engine::ui::Image::FillMethod::Horizontal);
  bar->setFillOrigin(0);
  bar->setFillAmount(0.0f);
  popup->_progressBarImage = fill;

  engine::GameObject* confirmLabel = nullptr;
  engine::GameObject* confirm =
      button(panel, "ConfirmButton", {0, -272}, {440, 112}, "button_primary", "Let's play!", &confirmLabel);
  popup->_confirmButton = confirm;
  popup->_confirmText = confirmLabel;
  confirm->setActive(false);

  // The header's X cancels the download.
  engine::GameObject* cancel = frame.closeButton;

  // The listeners hold a handle and test it, so a click that comes after the popup is gone does
  // nothing.
  engine::Handle<DownloadProgressPopup> handle(popup);
  confirm->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->onConfirmClick();
  });
  cancel->getComponent<engine::ui::Button>()->onClick().addListener([handle] {
    if (handle) handle->abort();
  });
  return root;
}

namespace {
// Registers the builder during static initialisation; the comma expression drops the call's result
// and only gives the constant a value.
const bool kRegistered = (PopupManager::registerPopup(PopupManager::PopupId::DOWNLOAD_PROGRESS,
                                                      &DownloadProgressPopup::build),
                          true);
}

}  // namespace com::ostrevan::content
