/*
 * Connects the engine's loop to SDL through one process-wide state. start() opens the window and
 * installs the draw and input hooks; from then on drawFrame() turns the object tree into a render
 * list and plays it to the window, while pumpEvents() passes SDL events to the UI or to a custom
 * handler. capture() takes the same route through its own offscreen renderer and text cache, so it
 * works without a window. stop() takes everything down and returns layout to its defaults.
 */
#include "engine/render/render_system.h"

#include <SDL.h>

#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font_library.h"
#include "engine/render/font_text_measurer.h"
#include "engine/render/screen.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::render {
namespace {

struct System {
  bool running = false;
  bool headless = true;
  std::unique_ptr<SdlRenderer> window;
  std::unique_ptr<SdlRenderer> offscreen;
  // Each renderer is paired with its own cache, because the ids a cache drops are handed to that
  // one renderer to free its textures.
  TextCache texts;        // the window's
  TextCache offscreenTexts;
  // Reused from frame to frame, so clearing it keeps the vectors' storage.
  RenderList list;
  // stop() leaves this set, so a handler carries over to the next start().
  RenderSystem::EventHandler handler;
};

System& sys() {
  static System s;
  return s;
}

void drawFrame() {
  System& s = sys();
  if (!s.window) return;
  // The size is set before the list is built, so the tree is drawn for the window as it is now.
  Screen::setSize(s.window->width(), s.window->height());
  s.texts.beginFrame();
  // Textures of texts the cache has let go are released before the new list is played.
  s.window->dropTextures(s.texts.takeDropped());
  s.list.clear();
  CanvasRenderer(s.texts).build(s.list, s.window->width(), s.window->height());
  s.window->draw(s.list, RenderSystem::kClearColor);
  s.window->present();
}

/// A window's mouse, wheel, text and keys, as the UI's input sees them: screen pixels from
/// the bottom left, the Escape key (or a phone's back key) as Back.
void forwardToInput(const SDL_Event& e, SDL_Window* window, int outW, int outH) {
  int winW = 1, winH = 1;
  SDL_GetWindowSize(window, &winW, &winH);
  // SDL reports the mouse in window units, which on high-density displays are larger than output
  // pixels. For a 1280 x 720 window with 2560 x 1440 output, (100, 50) becomes (200, 1340) after
  // the flip to a bottom-left origin.
  float kx = static_cast<float>(outW) / std::max(1, winW), ky = static_cast<float>(outH) / std::max(1, winH);
  auto at = [&](int x, int y) { return Vector2{x * kx, outH - y * ky}; };
  // The last pointer position, kept across calls because scrolling is reported at it. Motion
  // therefore updates it even when no button is held.
  static Vector2 last;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) input::EventSystem::pointerDown(last = at(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      last = at(e.motion.x, e.motion.y);
      if (e.motion.state & SDL_BUTTON_LMASK) input::EventSystem::pointerMove(last);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) input::EventSystem::pointerUp(last = at(e.button.x, e.button.y));
      break;
    case SDL_MOUSEWHEEL:
      input::EventSystem::scroll(last, Vector2{e.wheel.preciseX * 40.0f, e.wheel.preciseY * 40.0f});
      break;
    case SDL_TEXTINPUT:
      input::EventSystem::textInput(e.text.text);
      break;
    case SDL_KEYDOWN:
      // Only editing and navigation keys are handled here; typed characters arrive as
      // SDL_TEXTINPUT.
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: input::EventSystem::keyDown(input::Key::Back); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: input::EventSystem::keyDown(input::Key::Enter); break;
        case SDLK_BACKSPACE: input::EventSystem::keyDown(input::Key::Backspace); break;
        case SDLK_DELETE: input::EventSystem::keyDown(input::Key::Delete); break;
        case SDLK_LEFT: input::EventSystem::keyDown(input::Key::Left); break;
        case SDLK_RIGHT: input::EventSystem::keyDown(input::Key::Right); break;
        case SDLK_HOME: input::EventSystem::keyDown(input::Key::Home); break;
        case SDLK_END: input::EventSystem::keyDown(input::Key::End); break;
        case SDLK_TAB: input::EventSystem::keyDown(input::Key::Tab); break;
        default: break;
      }
      break;
    default: break;
  }
}

void installLayoutSources() {
  ui::Image::setSpriteSizeSource([](const std::string& name) -> std::optional<Vector2> {
    auto sprite = SpriteRegistry::instance().find(name);
    if (!sprite || !sprite->bitmap) return std::nullopt;
    // A 200 x 100 bitmap at 2 pixels per unit has a size of 100 x 50; a value of zero or less
    // counts as 1.
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f;
    return Vector2{sprite->bitmap->width() / ppu, sprite->bitmap->height() / ppu};
  });
  if (FontLibrary::instance().ready()) {
    ui::TextMeasurer::install(std::make_shared<FontTextMeasurer>());
    // Layouts measured with the previous measurer no longer fit, so they are discarded after the
    // new one is in place.
    ui::Text::invalidateAllLayouts();
  }
}

}  // namespace

void RenderSystem::start(const Options& options, std::string* warning) {
  System& s = sys();
  // Starting twice is a restart: the old window and hooks go first.
  if (s.running) stop();
  s.running = true;
  s.headless = options.headless;
  installLayoutSources();
  if (!options.headless) {
    std::string why;
    s.window = SdlRenderer::createWindow(options.width, options.height, options.title, &why);
    if (!s.window) {
      s.headless = true;
      Log::warning("running without a window: {}", why);
      if (warning) *warning = "running without a window: " + why;
    }
  }
  if (s.window) {
    // The window's own size is used, as it may differ from the one requested.
    Screen::setSize(s.window->width(), s.window->height());
    if (options.sound)
      if (auto mixer = audio::SdlMixerBackend::open()) audio::AudioBackend::install(std::move(mixer));
    // Hooks exist only with a window; a headless run draws only when capture() is called.
    Engine::setDrawHook(drawFrame);
    Engine::setInputHook(pumpEvents);
  } else {
    Screen::setSize(1920, 1080);
  }
}

void RenderSystem::stop() {
  System& s = sys();
  if (!s.running) return;
  Engine::setDrawHook({});
  // start() sets the input hook and sound only with a window, so a headless stop leaves them
  // alone. Both checks must come before the window is reset.
  if (s.window) Engine::setInputHook({});
  if (s.window) audio::AudioBackend::install(nullptr);
  s.window.reset();
  s.offscreen.reset();
  s.texts.clear();
  s.offscreenTexts.clear();
  // The renderers are already gone, so the dropped ids are only emptied out and not passed on.
  s.texts.takeDropped();
  s.offscreenTexts.takeDropped();
  s.list.clear();
  // Layout goes back to the deterministic estimate that tests and tools start from.
  ui::TextMeasurer::install(nullptr);
  ui::Image::setSpriteSizeSource({});
  ui::Text::invalidateAllLayouts();
  s.running = false;
  s.headless = true;
}

bool RenderSystem::running() { return sys().running; }
bool RenderSystem::headless() { return sys().headless; }

void RenderSystem::setScreenSize(int width, int height) {
  System& s = sys();
  if (s.window && s.window->window()) {
    SDL_SetWindowSize(s.window->window(), width, height);
    // Read back from the window instead of using the arguments, since its output size in pixels
    // may differ from the size asked for.
    Screen::setSize(s.window->width(), s.window->height());
  } else {
    Screen::setSize(width, height);
  }
}

Bitmap RenderSystem::capture() {
  System& s = sys();
  int w = Screen::width(), h = Screen::height();
  if (!s.offscreen || s.offscreen->width() != w || s.offscreen->height() != h) {
    std::string why;
    s.offscreen = SdlRenderer::createOffscreen(w, h, &why);
    // A new renderer holds none of the old textures, so the cache starts afresh and its dropped
    // ids are discarded. If creation fails, the next capture tries again.
    s.offscreenTexts.clear();
    s.offscreenTexts.takeDropped();
    if (!s.offscreen) {
      Log::error("{}", why);
      return {};
    }
  }
  s.offscreenTexts.beginFrame();
  s.offscreen->dropTextures(s.offscreenTexts.takeDropped());
  // A local list, so a capture leaves the window's list untouched.
  RenderList list;
  CanvasRenderer(s.offscreenTexts).build(list, w, h);
  s.offscreen->draw(list, kClearColor);
  return s.offscreen->readPixels();
}

bool RenderSystem::screenshot(const std::string& path, std::string* error) {
  Bitmap bm = capture();
  if (bm.empty()) {
    if (error) *error = "the screen could not be drawn offscreen";
    return false;
  }
  return SdlRenderer::savePng(bm, path, error);
}

void RenderSystem::pumpEvents() {
  System& s = sys();
  if (!s.window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) Engine::requestQuit();
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      Screen::setSize(s.window->width(), s.window->height());
    // The kept frame lives in a render target; a driver that lost them needs a whole repaint.
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) s.window->invalidate();
    // The handler replaces only the forwarding to the UI; it also sees the quit, resize and reset
    // events already acted on above.
    if (s.handler)
      s.handler(e);
    else
      forwardToInput(e, s.window->window(), s.window->width(), s.window->height());
  }
}

double RenderSystem::lastRepaintShare() {
  System& s = sys();
  if (!s.window) return 0.0;
  // Widened before multiplying, so the pixel count is not computed in int.
  const long long all = static_cast<long long>(s.window->width()) * s.window->height();
  return all > 0 ? static_cast<double>(s.window->lastFrame().pixels) / static_cast<double>(all) : 0.0;
}

void RenderSystem::setEventHandler(EventHandler handler) { sys().handler = std::move(handler); }

}  // namespace engine::render
