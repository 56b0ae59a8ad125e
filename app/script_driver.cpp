/*
 * Parses a script into a list of commands and plays it from an engine poll hook. Parsing checks
 * each line before anything runs, so run converts the stored arguments without testing them again.
 * Each frame, step adds to the clock and runs commands until one has to wait, so several can pass
 * in a single frame. Both a failure and the end of the list mark the script done and ask the
 * engine to quit; the failed flag tells them apart in the exit code.
 */
#include "app/script_driver.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/event_system.h"
#include "engine/input/pointer_driver.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_math.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace app {
namespace {

constexpr double kDefaultTimeout = 10.0;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

/// Splits off the first word.
std::string_view word(std::string_view& rest) {
  rest = trim(rest);
  std::size_t end = rest.find_first_of(" \t");
  std::string_view w = rest.substr(0, end);
  // What remains is trimmed, so callers can refuse surplus arguments by testing that it is empty.
  rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
  return w;
}

/// The rest of a line as text: surrounding double quotes are dropped.
std::string textArg(std::string_view rest) {
  rest = trim(rest);
  // The length test keeps a single quote character from counting as both the opening and the
  // closing one. Quotes are the way to keep spaces at the ends of a text.
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return std::string(rest);
}

// The whole word has to be consumed, so "3s" is refused, and so are infinities and NaN, which
// from_chars can read.
bool number(std::string_view s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

/// The text an object shows: its own Text's, else the first active one below it.
const engine::ui::Text* textOf(const engine::GameObject& o) {
  if (auto* t = o.getComponent<engine::ui::Text>(); t && t->enabled()) return t;
  return o.getComponentInChildren<engine::ui::Text>();
}

nlohmann::json node(const engine::GameObject& o) {
  nlohmann::json j;
  j["name"] = o.name();
  j["path"] = o.path();
  j["active"] = o.activeInHierarchy();
  // An inactive object is listed by name, path and flag alone, and its children are left out.
  if (!o.activeInHierarchy()) return j;
  engine::ui::Rect r = engine::ui::RectMath::screenRect(o);
  j["rect"] = {std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)};
  if (auto* t = o.getComponent<engine::ui::Text>(); t && t->enabled()) j["text"] = t->shownText();
  if (auto* i = o.getComponent<engine::ui::Image>(); i && i->enabled()) j["sprite"] = i->sprite();
  if (auto* s = o.getComponent<engine::ui::Selectable>()) j["interactable"] = s->isInteractable();
  nlohmann::json children = nlohmann::json::array();
  for (const auto& c : o.children())
    if (c->alive()) children.push_back(node(*c));
  if (!children.empty()) j["children"] = std::move(children);
  return j;
}

}  // namespace

bool ScriptDriver::load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the script " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), path, error);
}

bool ScriptDriver::parse(std::string_view text, const std::string& name, std::string& error) {
  _name = name;
  _commands.clear();
  int lineNo = 0;
  // An empty script is accepted with no commands, and the first step then ends it with exit code
  // 0.
  while (!text.empty() || lineNo == 0) {
    ++lineNo;
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    std::string_view rest = trim(line);
    if (rest.empty() || rest.front() == '#') {
      if (text.empty()) break;
      continue;
    }
    Command c;
    c.line = lineNo;
    c.verb = std::string(word(rest));
    // Sets the error with file and line and returns false, so that a branch can report and leave
    // in one statement.
    auto bad = [&](const std::string& why) {
      error = name + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    double v = 0;
    if (c.verb == "wait") {
      std::string_view s = word(rest);
      if (!number(s, v) || v < 0 || !rest.empty()) return bad("wait takes a number of seconds");
      c.args = {std::string(s)};
    } else if (c.verb == "wait-until") {
      // The initialisers run from left to right, so the path takes the first word and the time-out
      // the second.
      std::string_view path = word(rest), t = word(rest);
      if (path.empty() || !rest.empty() || (!t.empty() && (!number(t, v) || v < 0)))
        return bad("wait-until takes an object path and an optional time-out in seconds");
      // A missing time-out is stored as an empty string, so run can read the second argument in
      // either case.
      c.args = {std::string(path), t.empty() ? std::string() : std::string(t)};
    } else if (c.verb == "tap") {
      std::string_view path = word(rest);
      if (path.empty() || !rest.empty()) return bad("tap takes an object path");
      c.args = {std::string(path)};
    } else if (c.verb == "drag") {
      std::string_view path = word(rest), dx = word(rest), dy = word(rest);
      double x = 0, y = 0;
      if (path.empty() || !number(dx, x) || !number(dy, y) || !rest.empty())
        return bad("drag takes an object path and two distances in pixels");
      c.args = {std::string(path), std::string(dx), std::string(dy)};
    } else if (c.verb == "type" || c.verb == "expect") {
      std::string_view path = word(rest);
      if (path.empty()) return bad(c.verb + " takes an object path and a text");
      // The text may be empty: "expect PATH" alone demands that the object's text is empty.
      c.args = {std::string(path), textArg(rest)};
    } else if (c.verb == "load-scene") {
      std::string_view scene = word(rest);
      if (scene.empty() || !rest.empty()) return bad("load-scene takes a scene name");
      c.args = {std::string(scene)};
    } else if (c.verb == "screen-size") {
      std::string_view ws = word(rest), hs = word(rest);
      double w = 0, h = 0;
      if (!number(ws, w) || !number(hs, h) || w < 1 || h < 1 || w > 8192 || h > 8192 || !rest.empty())
        return bad("screen-size takes a width and a height in pixels (1 to 8192)");
      c.args = {std::string(ws), std::string(hs)};
    } else if (c.verb == "key") {
      std::string_view k = word(rest);
      if (k != "back" || !rest.empty()) return bad("key knows only 'back'");
      c.args = {"back"};
    } else if (c.verb == "screenshot" || c.verb == "dump") {
      std::string file = textArg(rest);
      if (file.empty()) return bad(c.verb + " takes a file name");
      c.args = {file};
    } else {
      return bad("unknown command '" + c.verb + "'");
    }
    _commands.push_back(std::move(c));
    if (text.empty()) break;
  }
  // Progress is reset only once the last line has passed, so a driver whose parse returned false
  // must not be played.
  _next = 0;
  _done = _failed = _started = false;
  _failure.clear();
  return true;
}

void ScriptDriver::fail(const Command& c, const std::string& why) {
  _failed = true;
  // Gives, for example, "demo.txt:3: wait-until Root/Panel: " followed by the reason.
  _failure = _name + ":" + std::to_string(c.line) + ": " + c.verb + (c.args.empty() ? "" : " " + c.args[0]) + ": " + why;
  std::fprintf(stderr, "bingo: script failed: %s\n", _failure.c_str());
  finish();
}

void ScriptDriver::finish() {
  _done = true;
  engine::Engine::requestQuit();
}

// True means the command is over, whether it worked or failed; step tells the two apart by _done.
bool ScriptDriver::run(const Command& c) {
  using engine::input::PointerDriver;
  // The conditional makes a temporary string, which the reference keeps alive until the method
  // returns.
  const std::string& path = c.args.empty() ? std::string() : c.args[0];
  if (c.verb == "wait") {
    if (!_started) {
      _started = true;
      _waitStart = _clock;
    }
    // Summed frame times can fall a hair short: ten steps of 0.1 add up to 0.9999999999999999 in
    // double, and the small allowance still ends a wait of 1 there. A wait of 0 passes in the same
    // frame.
    return _clock - _waitStart + 1e-9 >= std::stod(c.args[0]);
  }
  if (c.verb == "wait-until") {
    if (!_started) {
      _started = true;
      _waitStart = _clock;
    }
    // Looking before checking the time lets an object that appears in the last frame count, and
    // gives a time-out of 0 one look.
    if (PointerDriver::findActive(path)) return true;
    double timeout = c.args[1].empty() ? kDefaultTimeout : std::stod(c.args[1]);
    if (_clock - _waitStart + 1e-9 >= timeout) {
      char secs[32];
      std::snprintf(secs, sizeof secs, "%g", timeout);
      // The false returned after this does not prolong the wait, because fail has set _done and
      // step runs nothing more.
      fail(c, std::string("timed out after ") + secs + " s: no active object at that path");
    }
    return false;
  }
  // An empty reason stands for success; each action below fills it only when it could not be done.
  std::string why;
  if (c.verb == "tap") {
    why = PointerDriver::tap(path);
  } else if (c.verb == "drag") {
    why = PointerDriver::drag(path, engine::Vector2{std::stof(c.args[1]), std::stof(c.args[2])});
  } else if (c.verb == "type") {
    why = PointerDriver::type(path, c.args[1]);
  } else if (c.verb == "key") {
    engine::input::EventSystem::keyDown(engine::input::Key::Back);
  } else if (c.verb == "load-scene") {
    if (!engine::SceneManager::isRegistered(path))
      why = "no scene of that name";
    else
      engine::SceneManager::loadScene(path);
  } else if (c.verb == "screen-size") {
    engine::render::RenderSystem::setScreenSize(std::stoi(c.args[0]), std::stoi(c.args[1]));
  } else if (c.verb == "screenshot") {
    // The renderer's own reason is kept when it gives one.
    if (!engine::render::RenderSystem::screenshot(path, &why) && why.empty()) why = "cannot write the file";
  } else if (c.verb == "dump") {
    std::ofstream out(path);
    out << dumpTree() << "\n";
    if (!out) why = "cannot write the file";
  } else if (c.verb == "expect") {
    // The text is compared once, in this frame, without waiting; a script that expects a late
    // object needs a wait-until first.
    engine::GameObject* o = PointerDriver::findActive(path);
    const engine::ui::Text* t = o ? textOf(*o) : nullptr;
    if (!o)
      why = "no active object at that path";
    else if (!t)
      why = "the object shows no text";
    else if (t->shownText() != c.args[1])
      why = "shows \"" + t->shownText() + "\", expected \"" + c.args[1] + "\"";
  }
  if (!why.empty()) fail(c, why);
  return true;
}

void ScriptDriver::step() {
  // The clock moves before the commands run, so a wait that begins in this frame counts only the
  // frames after it.
  _clock += engine::Time::unscaledDeltaTime();
  while (!_done && _next < _commands.size()) {
    if (!run(_commands[_next])) return;
    // A failed command also returns true, and leaving here keeps _next on it.
    if (_done) return;
    ++_next;
    // The next wait must take its own start time; with the flag left set it would count from the
    // previous one's start and end early.
    _started = false;
  }
  if (!_done) finish();
}

void ScriptDriver::attach() {
  // A negative _hook means not attached, so a second call adds no second hook. The hook holds this
  // pointer, so the driver must stay where it is until detach, which the destructor calls.
  if (_hook < 0) _hook = engine::Engine::addPollHook([this] { step(); });
}

void ScriptDriver::detach() {
  if (_hook >= 0) engine::Engine::removePollHook(_hook);
  _hook = -1;
}

std::string ScriptDriver::dumpTree() {
  nlohmann::json scenes = nlohmann::json::array();
  auto add = [&](engine::Scene* s) {
    if (!s) return;
    nlohmann::json objects = nlohmann::json::array();
    for (engine::GameObject* o : s->rootObjects()) objects.push_back(node(*o));
    scenes.push_back({{"scene", s->name()}, {"objects", std::move(objects)}});
  };
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) add(engine::SceneManager::sceneAt(i));
  add(engine::SceneManager::persistentScene());
  // With the replace handler, bytes that are not valid UTF-8 in a name or text become replacement
  // characters; the default handler would throw.
  return nlohmann::json{{"scenes", std::move(scenes)}}.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
