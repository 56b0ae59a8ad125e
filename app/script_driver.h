#pragma once
// Plays a plain-text script against the running game, one command a line, so that tests and
// people drive the game alike:
//   wait SECONDS              let game time pass
//   wait-until PATH [SECONDS] until the object exists and is active (default time-out 10 s)
//   tap PATH                  press and release at the object's centre
//   drag PATH DX DY           press there, move by DX, DY screen pixels (y up), release
//   type PATH TEXT            focus the object and type the rest of the line
//   key back                  the back key
//   screenshot FILE.png       draw one frame offscreen into a PNG (headless too)
//   dump FILE.json            the active object tree: names, paths, flags, rects, texts, sprites
//   expect PATH TEXT          the object's text (or its first text below) reads TEXT
//   load-scene NAME           load a registered scene in place of the others
//   screen-size W H           resize the screen (headless too) to check another shape
// Paths are object names joined by "/" from a scene root; "#" starts a comment. A failed
// expect, a time-out or an action that cannot be done stops the script with exit code 1 and
// the line number and reason on stderr; the end of the script quits the game with code 0.

#include <string>
#include <string_view>
#include <vector>

namespace app {

class ScriptDriver {
 public:
  struct Command {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  ///< for type and expect, the last one is the rest of the line
  };

  /// Reads and checks a whole script before anything runs; false with the reason (file and
  /// line) when it cannot be read or a line is not a command.
  bool load(const std::string& path, std::string& error);
  bool parse(std::string_view text, const std::string& name, std::string& error);

  /// Runs the commands that are due, in order, until one has to wait. Once per frame.
  void step();
  bool done() const { return _done; }
  /// 0 when the script ran to its end, 1 after a failure.
  int exitCode() const { return _failed ? 1 : 0; }
  const std::string& failure() const { return _failure; }
  const std::vector<Command>& commands() const { return _commands; }

  /// Runs step() from every frame of the engine, which is asked to quit when the script ends.
  void attach();
  void detach();
  ~ScriptDriver() { detach(); }

  /// The tree as the dump command writes it (also for tests).
  static std::string dumpTree();

 private:
  bool run(const Command& c);  // false: wait (the command stays current)
  void fail(const Command& c, const std::string& why);
  void finish();

  std::string _name;
  std::vector<Command> _commands;
  std::size_t _next = 0;
  bool _started = false;   // the current command's wait has begun
  double _waitStart = 0.0;
  double _clock = 0.0;  // unscaled seconds of the frames seen
  bool _done = false;
  bool _failed = false;
  std::string _failure;
  int _hook = -1;
};

}  // namespace app
