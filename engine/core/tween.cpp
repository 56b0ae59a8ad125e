/*
 * Runs tweens: timed changes of an object's transform, colour or alpha, or of a bare value handed
 * to a callback. The factories go through start, which takes a slot in one process-wide pool and
 * returns a handle whose setters adjust that slot. update walks the running slots in start order,
 * steps each one, and runs the completion of those that finish. A tween ends in two stages: kill
 * marks its slot dead at once, and compact later moves the slot to the free list. compact does
 * nothing during a pass, so the list update is walking can grow but never shrinks or shifts.
 */
#include "engine/core/tween.h"

#include <algorithm>
#include <memory>
#include <variant>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The limit until Tween::init sets another, and again after reset.
constexpr int kDefaultMax = 400;

using UpdateFn = std::variant<std::monostate, std::function<void(float)>, std::function<void(Vector2)>,
                              std::function<void(Vector3)>, std::function<void(Color)>>;

// What the per-frame step reads, in one cache line; the slots lie side by side, so the pass
// over running tweens reads memory in order. The rest of a tween (callbacks, name, id) lives
// in its Extra, which the step touches only for tweens that have callbacks or finish.
struct alignas(64) Slot {
  // Null in a dead slot, since kill clears it, as well as in a tween without an owner.
  GameObject* owner = nullptr;
  float elapsed = 0.0f;
  float duration = 0.0f;
  // Has to run out before the first step; the part of the frame beyond it already counts as
  // elapsed time.
  float delayLeft = 0.0f;
  // Room for the four channels of a colour. Only the first dims are filled, and the others stay 0
  // in both arrays.
  float from[4] = {0, 0, 0, 0};
  float to[4] = {0, 0, 0, 0};
  // A leg is one run of duration seconds, so a ping-pong round trip takes two.
  int legsLeft = 1;         // -1: without end
  std::uint32_t index = 0;  // its place in the pool, and of its Extra
  TweenProperty property = TweenProperty::Value;
  Ease ease = Ease::Linear;
  std::uint8_t dims = 1;
  bool live : 1 = false;
  // Tells update whether there is an owner to test before each step.
  bool hasOwner : 1 = false;
  bool started : 1 = false;  // read its start value
  // When set, the first step keeps from as it is instead of reading the object's present value.
  bool fromSet : 1 = false;
  bool ignoreTimeScale : 1 = false;
  bool pingPong : 1 = false;
  // True on the returning legs of a ping-pong.
  bool backwards : 1 = false;
  // Mirrors whether onUpdate holds a callable, so that step can leave the Extra alone when it
  // doesn't.
  bool hasOnUpdate : 1 = false;
};
// With 8-byte pointers the fields up to index take 60 bytes, which leaves four for property, ease,
// dims and the flags. One more field would double the size, because alignment rounds it up to 128.
static_assert(sizeof(Slot) == 64, "a tween's step data is one cache line");

struct Extra {
  int id = 0;
  // Raised by kill and carried over when the slot is reused, so handles to an earlier tween in
  // this slot stop matching.
  std::uint32_t generation = 0;
  // Index into Pool::records, or -1 for a tween that isn't recorded.
  int record = -1;
  UpdateFn onUpdate;
  std::function<void()> onComplete;
  std::string name;
};

// Grows in chunks that never move: callbacks may start tweens while a step holds a Slot&.
template <class T>
class ChunkedArray {
 public:
  std::size_t size() const { return _size; }
  T& operator[](std::size_t i) { return _chunks[i / kChunk][i % kChunk]; }
  // Appends one element, allocating a chunk whenever the size is a multiple of 256: element 256
  // becomes item 0 of chunk 1. Only the vector of chunk pointers may reallocate, so references to
  // elements stay valid until clear.
  T& grow() {
    if (_size % kChunk == 0) _chunks.push_back(std::make_unique<T[]>(kChunk));
    return (*this)[_size++];
  }
  void clear() {
    _chunks.clear();
    _size = 0;
  }

 private:
  static constexpr std::size_t kChunk = 256;
  std::vector<std::unique_ptr<T[]>> _chunks;
  std::size_t _size = 0;
};

// All tween state of the process. slots and extras grow together, so one index serves both.
struct Pool {
  ChunkedArray<Slot> slots;
  ChunkedArray<Extra> extras;  // by slot index
  // The running slots in start order. Pointers, not indices: the per-frame walk then skips
  // the chunk arithmetic (slots never move).
  std::vector<Slot*> active;
  // Dead slots that active no longer lists. A slot must not get in here earlier, or its next tween
  // would be listed, and stepped, twice.
  std::vector<std::uint32_t> free;
  int maxTweens = kDefaultMax;
  // Drops as soon as a tween is killed, while active may go on listing the dead slot until compact
  // runs.
  int liveCount = 0;
  // Starts at 1 because id 0 means no tween, both in handles and in cancel.
  int nextId = 1;
  // Set while update walks active; it makes compact wait.
  bool inPass = false;
  bool dirty = false;  // active holds dead entries
  // These four accessors are the only way this code reaches alpha and colour. Each may be empty:
  // reads then give 1 or white, and writes do nothing.
  std::function<float(GameObject&)> getCanvasAlpha;
  std::function<void(GameObject&, float)> setCanvasAlpha;
  std::function<Color(GameObject&)> getColor;
  std::function<void(GameObject&, Color)> setColor;
  bool recording = false;
  std::vector<TweenRecord> records;
};

Pool& pool() {
  static Pool p;
  return p;
}

Extra& extraOf(const Slot& s) { return pool().extras[s.index]; }

// Fills only the channels the property uses and leaves the rest of out untouched, so callers pass
// an array that is already zeroed. Move and MoveLocal, with their X and Y forms, all work on
// anchoredPosition.
void readProperty(const Slot& s, float* out) {
  GameObject& o = *s.owner;
  const RectTransform& rt = o.rectTransform();
  switch (s.property) {
    case TweenProperty::Move:
    case TweenProperty::MoveLocal: out[0] = rt.anchoredPosition().x; out[1] = rt.anchoredPosition().y; break;
    case TweenProperty::MoveX:
    case TweenProperty::MoveLocalX: out[0] = rt.anchoredPosition().x; break;
    case TweenProperty::MoveY:
    case TweenProperty::MoveLocalY: out[0] = rt.anchoredPosition().y; break;
    case TweenProperty::Scale: out[0] = rt.localScale().x; out[1] = rt.localScale().y; out[2] = rt.localScale().z; break;
    case TweenProperty::ScaleX: out[0] = rt.localScale().x; break;
    case TweenProperty::ScaleY: out[0] = rt.localScale().y; break;
    case TweenProperty::Rotate: {
      Vector3 e = rt.localEulerAngles();
      out[0] = e.x; out[1] = e.y; out[2] = e.z;
      break;
    }
    case TweenProperty::RotateZ: out[0] = rt.localRotation(); break;
    case TweenProperty::CanvasAlpha: out[0] = pool().getCanvasAlpha ? pool().getCanvasAlpha(o) : 1.0f; break;
    case TweenProperty::Alpha: out[0] = pool().getColor ? pool().getColor(o).a : 1.0f; break;
    case TweenProperty::Color: {
      Color c = pool().getColor ? pool().getColor(o) : Color::white();
      out[0] = c.r; out[1] = c.g; out[2] = c.b; out[3] = c.a;
      break;
    }
    case TweenProperty::Value:
    case TweenProperty::DelayedCall: break;
  }
}

void writeProperty(const Slot& s, const float* v) {
  // Leaves before the owner is dereferenced, since these two kinds may have none.
  switch (s.property) {
    case TweenProperty::Value:
    case TweenProperty::DelayedCall: return;
    default: break;
  }
  GameObject& o = *s.owner;
  RectTransform& rt = o.rectTransform();
  switch (s.property) {
    case TweenProperty::Move:
    case TweenProperty::MoveLocal: rt.setAnchoredPosition({v[0], v[1]}); break;
    case TweenProperty::MoveX:
    // The other coordinate is read back at each write, so a moveX and a moveY can run on the same
    // object together.
    case TweenProperty::MoveLocalX: rt.setAnchoredPosition({v[0], rt.anchoredPosition().y}); break;
    case TweenProperty::MoveY:
    case TweenProperty::MoveLocalY: rt.setAnchoredPosition({rt.anchoredPosition().x, v[0]}); break;
    case TweenProperty::Scale: rt.setLocalScale({v[0], v[1], v[2]}); break;
    case TweenProperty::ScaleX: { Vector3 sc = rt.localScale(); sc.x = v[0]; rt.setLocalScale(sc); break; }
    case TweenProperty::ScaleY: { Vector3 sc = rt.localScale(); sc.y = v[0]; rt.setLocalScale(sc); break; }
    case TweenProperty::Rotate: rt.setLocalEulerAngles({v[0], v[1], v[2]}); break;
    case TweenProperty::RotateZ: rt.setLocalRotation(v[0]); break;
    case TweenProperty::CanvasAlpha: if (pool().setCanvasAlpha) pool().setCanvasAlpha(o, v[0]); break;
    case TweenProperty::Alpha:
      // Replaces only the alpha of the present colour, so changes made to red, green and blue in
      // the meantime survive.
      if (pool().setColor) pool().setColor(o, (pool().getColor ? pool().getColor(o) : Color::white()).withAlpha(v[0]));
      break;
    case TweenProperty::Color: if (pool().setColor) pool().setColor(o, Color(v[0], v[1], v[2], v[3])); break;
    default: break;
  }
}

// Dispatches on the variant's position, so the cases must follow the order of types in UpdateFn. A
// callback wider than the tween gets 0 in the extra channels: a float tween at 0.5 hands a Vector3
// callback (0.5, 0, 0).
void callUpdate(const Slot& s, const float* v) {
  const UpdateFn& fn = extraOf(s).onUpdate;
  switch (fn.index()) {
    case 1: std::get<1>(fn)(v[0]); break;
    case 2: std::get<2>(fn)(Vector2(v[0], v[1])); break;
    case 3: std::get<3>(fn)(Vector3(v[0], v[1], v[2])); break;
    case 4: std::get<4>(fn)(Color(v[0], v[1], v[2], v[3])); break;
    default: break;
  }
}

// The pointer goes into a vector that grows with each recorded start, so use it at once and don't
// keep it.
TweenRecord* recordOf(const Slot& s) {
  auto& p = pool();
  const int record = extraOf(s).record;
  if (record < 0 || record >= static_cast<int>(p.records.size())) return nullptr;
  return &p.records[record];
}

Slot* slotFor(std::uint32_t index, std::uint32_t generation) {
  auto& p = pool();
  if (index >= p.slots.size()) return nullptr;
  Slot& s = p.slots[index];
  return s.live && p.extras[index].generation == generation ? &s : nullptr;  // ids never repeat, nor do (slot, generation) within a pool's life
}

// Drops dead entries from active, keeping the start order of the rest, and releases their slots
// for reuse. During a pass it returns with dirty still set, and update calls it again at the end.
void compact() {
  auto& p = pool();
  if (!p.dirty || p.inPass) return;
  std::erase_if(p.active, [&p](Slot* s) {
    if (s->live) return false;
    p.free.push_back(s->index);
    return true;
  });
  p.dirty = false;
}

// Ends a tween without running its completion. Dropping the callbacks here also releases whatever
// they captured, rather than holding it until the slot is reused. The entry in active stays, so
// callers may kill while looping over that list; they call compact afterwards.
void kill(Slot& s) {
  if (!s.live) return;
  auto& p = pool();
  s.live = false;
  s.owner = nullptr;
  Extra& x = extraOf(s);
  ++x.generation;
  x.onUpdate = std::monostate{};
  x.onComplete = nullptr;
  x.name.clear();
  --p.liveCount;
  p.dirty = true;
}

// Every tween is created here. A null from means the start value is read from the object at the
// first step. A refused start returns an empty handle, on which the setters do nothing, so callers
// can chain them without a check.
TweenHandle start(GameObject* owner, TweenProperty property, const float* from, const float* to, int dims,
                  float duration) {
  auto& p = pool();
  // A destroyed owner is refused silently, unlike the two cases below, which log an error.
  if (owner && !owner->alive()) return {};
  if (!owner && property != TweenProperty::Value && property != TweenProperty::DelayedCall) {
    Log::error("A {} tween needs an object.", tweenPropertyName(property));
    return {};
  }
  if (p.liveCount >= p.maxTweens) {
    Log::error("Tween pool is full ({} running); a {} tween was refused.", p.liveCount, tweenPropertyName(property));
    return {};
  }
  // Makes slots of cancelled or finished tweens available before the pool is grown. During a pass
  // it has no effect, and a new tween takes a slot freed earlier or a fresh one.
  compact();
  std::uint32_t index;
  if (!p.free.empty()) {
    index = p.free.back();
    p.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(p.slots.size());
    p.slots.grow();
    p.extras.grow();
  }
  Slot& s = p.slots[index];
  Extra& x = p.extras[index];
  // Saved across the wipe below: starting again from 0 would let old handles match on generation.
  const std::uint32_t generation = x.generation;
  s = Slot{};
  x = Extra{};
  x.generation = generation;
  s.index = index;
  s.owner = owner;
  s.hasOwner = owner != nullptr;
  s.property = property;
  s.dims = static_cast<std::uint8_t>(dims);
  // Negative and NaN durations become 0, and such a tween finishes on its first step.
  s.duration = duration > 0.0f ? duration : 0.0f;
  s.live = true;
  x.id = p.nextId++;
  for (int i = 0; i < dims; ++i) s.to[i] = to[i];
  if (from) {
    for (int i = 0; i < dims; ++i) s.from[i] = from[i];
    s.fromSet = true;
  }
  ++p.liveCount;
  p.active.push_back(&s);
  if (p.recording) {
    TweenRecord r;
    r.id = x.id;
    r.target = owner ? owner->path() : std::string();
    r.property = tweenPropertyName(property);
    // Without a given start, the record shows the object's present value for now. step replaces it
    // with the value read when the tween really begins, which may differ after a delay.
    float current[4] = {0, 0, 0, 0};
    if (from)
      std::copy(from, from + dims, current);
    else if (owner)
      readProperty(s, current);
    r.from.assign(current, current + dims);
    r.to.assign(to, to + dims);
    r.duration = s.duration;
    x.record = static_cast<int>(p.records.size());
    p.records.push_back(std::move(r));
  }
  return TweenHandle(index, generation, x.id);
}

// Advances one tween; returns true when it finished this step.
bool step(Slot& s, float dt) {
  if (s.delayLeft > 0.0f) {
    s.delayLeft -= dt;
    if (s.delayLeft > 0.0f) return false;
    // Passes on the time beyond the delay: with 0.02 s left and a step of 0.05 s, delayLeft
    // becomes -0.03 and the tween begins with 0.03 s.
    dt = -s.delayLeft;
    s.delayLeft = 0.0f;
  }
  if (!s.started) {
    s.started = true;
    // Reading this late lets a delayed tween begin from wherever the object is by then, not from
    // where it was at the call.
    if (!s.fromSet && s.property != TweenProperty::DelayedCall) {
      readProperty(s, s.from);
      if (TweenRecord* r = recordOf(s)) r->from.assign(s.from, s.from + s.dims);
    }
  }
  s.elapsed += dt;
  // Tested before the division, so a duration of 0 gives t = 1 instead of dividing by zero.
  const bool legDone = s.elapsed >= s.duration;
  const float t = legDone ? 1.0f : s.elapsed / s.duration;
  // A delayed call has no channels, so it skips all of this and only lets time pass.
  if (s.dims > 0) {
    // A returning leg runs the same curve in reverse: a quarter of the way back, the ease gets
    // 0.75.
    const float eased = evaluateEase(s.ease, s.backwards ? 1.0f - t : t);
    // Every channel, used or not (unused ones hold zeros): a fixed count the compiler turns
    // into a few vector operations, where a loop over dims would branch per channel.
    float v[4];
    for (int i = 0; i < 4; ++i) v[i] = s.from[i] + (s.to[i] - s.from[i]) * eased;
    // from + (to - from) can miss to by a rounding error, so the end value is copied exactly.
    if (eased == 1.0f)
      for (int i = 0; i < 4; ++i) v[i] = s.to[i];
    writeProperty(s, v);
    if (s.hasOnUpdate) {
      callUpdate(s, v);
      // The callback cancelled this tween. Returning false keeps update from treating it as
      // finished.
      if (!s.live) return false;
    }
  }
  if (!legDone) return false;
  // The last leg has ended. An endless tween holds -1, so it never matches here and isn't counted
  // down below.
  if (s.legsLeft == 1) return true;
  if (s.legsLeft > 0) --s.legsLeft;
  if (s.pingPong) s.backwards = !s.backwards;
  // Carries the overshoot into the next leg to keep repeats in time: with a duration of 0.5, an
  // elapsed time of 0.55 leaves 0.05. A step ends at most one leg, so a longer overshoot is worked
  // off in later steps.
  s.elapsed = s.duration > 0.0f ? std::max(0.0f, s.elapsed - s.duration) : 0.0f;
  return false;
}

}  // namespace

// These strings appear in error messages and as TweenRecord::property.
const char* tweenPropertyName(TweenProperty property) {
  switch (property) {
    case TweenProperty::Value: return "value";
    case TweenProperty::Move: return "move";
    case TweenProperty::MoveX: return "moveX";
    case TweenProperty::MoveY: return "moveY";
    case TweenProperty::MoveLocal: return "moveLocal";
    case TweenProperty::MoveLocalX: return "moveLocalX";
    case TweenProperty::MoveLocalY: return "moveLocalY";
    case TweenProperty::Scale: return "scale";
    case TweenProperty::ScaleX: return "scaleX";
    case TweenProperty::ScaleY: return "scaleY";
    case TweenProperty::Rotate: return "rotate";
    case TweenProperty::RotateZ: return "rotateZ";
    case TweenProperty::CanvasAlpha: return "alphaCanvas";
    case TweenProperty::Alpha: return "alpha";
    case TweenProperty::Color: return "color";
    case TweenProperty::DelayedCall: return "delayedCall";
  }
  // Reached only by a value outside the enum.
  return "value";
}

// ---------------------------------------------------------------------------------------
// TweenHandle

bool TweenHandle::isRunning() const {
  Slot* s = _id ? slotFor(_slot, _generation) : nullptr;
  return s && extraOf(*s).id == _id;
}

// Opens each setter: finds the live slot as s and its record, if there is one, as rec, or returns
// from the setter when the tween is over. Comparing ids as well as generations matters after
// reset, where generations begin at 0 again but ids go on counting.
#define TWEEN_SLOT_OR_RETURN()                 \
  Slot* s = _id ? slotFor(_slot, _generation) : nullptr; \
  if (!s || extraOf(*s).id != _id) return *this; \
  TweenRecord* rec = recordOf(*s);             \
  (void)rec

TweenHandle& TweenHandle::setEase(Ease ease) {
  TWEEN_SLOT_OR_RETURN();
  s->ease = ease;
  if (rec) rec->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
  TWEEN_SLOT_OR_RETURN();
  // Once the first step has run, a delay can no longer be set.
  if (s->started) return *this;
  s->delayLeft = seconds > 0.0f ? seconds : 0.0f;
  if (rec) rec->delay = s->delayLeft;
  return *this;
}

TweenHandle& TweenHandle::setRepeat(int times) {
  TWEEN_SLOT_OR_RETURN();
  s->pingPong = false;
  // Counts runs in total, so 0 and 1 both play once, and a negative number repeats without end.
  s->legsLeft = times < 0 ? -1 : std::max(1, times);
  if (rec) {
    rec->repeat = s->legsLeft;
    rec->pingPong = false;
  }
  return *this;
}

TweenHandle& TweenHandle::setPingPong(int roundTrips) {
  TWEEN_SLOT_OR_RETURN();
  s->pingPong = true;
  // Two legs to a round trip: 3 gives 6 legs, and 0 counts as one trip. With an even number of
  // legs, the tween ends back at its start value.
  s->legsLeft = roundTrips < 0 ? -1 : 2 * std::max(1, roundTrips);
  if (rec) {
    // The record keeps round trips, not legs.
    rec->repeat = roundTrips < 0 ? -1 : std::max(1, roundTrips);
    rec->pingPong = true;
  }
  return *this;
}

// Copies as many channels as both the tween and the given value have. Setting fromSet stops the
// first step from overwriting them with the object's value.
static TweenHandle& setFromValues(TweenHandle& h, Slot* s, TweenRecord* rec, const float* v, int n) {
  for (int i = 0; i < s->dims && i < n; ++i) s->from[i] = v[i];
  s->fromSet = true;
  if (rec) rec->from.assign(s->from, s->from + s->dims);
  return h;
}

TweenHandle& TweenHandle::setFrom(float from) {
  TWEEN_SLOT_OR_RETURN();
  // One number fills every channel, so setFrom(0) on a scale tween starts x, y and z at 0.
  float v[4] = {from, from, from, from};
  return setFromValues(*this, s, rec, v, 4);
}
TweenHandle& TweenHandle::setFrom(Vector2 from) {
  TWEEN_SLOT_OR_RETURN();
  float v[2] = {from.x, from.y};
  return setFromValues(*this, s, rec, v, 2);
}
TweenHandle& TweenHandle::setFrom(Vector3 from) {
  TWEEN_SLOT_OR_RETURN();
  float v[3] = {from.x, from.y, from.z};
  return setFromValues(*this, s, rec, v, 3);
}
TweenHandle& TweenHandle::setFrom(Color from) {
  TWEEN_SLOT_OR_RETURN();
  float v[4] = {from.r, from.g, from.b, from.a};
  return setFromValues(*this, s, rec, v, 4);
}

TweenHandle& TweenHandle::setOnUpdate(std::function<void(float)> callback) {
  TWEEN_SLOT_OR_RETURN();
  // Must be tested before the move below, which leaves callback in an unspecified state. Each of
  // the four variants replaces the callback set by another, as they share one variant.
  s->hasOnUpdate = callback != nullptr;
  extraOf(*s).onUpdate = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::setOnUpdateVector2(std::function<void(Vector2)> callback) {
  TWEEN_SLOT_OR_RETURN();
  s->hasOnUpdate = callback != nullptr;
  extraOf(*s).onUpdate = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::setOnUpdateVector3(std::function<void(Vector3)> callback) {
  TWEEN_SLOT_OR_RETURN();
  s->hasOnUpdate = callback != nullptr;
  extraOf(*s).onUpdate = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::setOnUpdateColor(std::function<void(Color)> callback) {
  TWEEN_SLOT_OR_RETURN();
  s->hasOnUpdate = callback != nullptr;
  extraOf(*s).onUpdate = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> callback) {
  TWEEN_SLOT_OR_RETURN();
  extraOf(*s).onComplete = std::move(callback);
  return *this;
}

TweenHandle& TweenHandle::setName(std::string name) {
  TWEEN_SLOT_OR_RETURN();
  // The record takes its copy first, because the next line moves name away.
  if (rec) rec->name = name;
  extraOf(*s).name = std::move(name);
  return *this;
}

TweenHandle& TweenHandle::setIgnoreTimeScale(bool ignore) {
  TWEEN_SLOT_OR_RETURN();
  s->ignoreTimeScale = ignore;
  return *this;
}

#undef TWEEN_SLOT_OR_RETURN

// ---------------------------------------------------------------------------------------
// Tween

void Tween::init(int maxTweens) {
  // Lowering the limit cancels nothing; start refuses new tweens until the number running falls
  // below it.
  pool().maxTweens = maxTweens > 0 ? maxTweens : 1;
  pool().active.reserve(static_cast<std::size_t>(pool().maxTweens));
}

int Tween::maxTweens() { return pool().maxTweens; }

TweenHandle Tween::value(GameObject* owner, float from, float to, float duration, std::function<void(float)> onUpdate) {
  // Value tweens pass their start up front, as there is no property to read it from.
  TweenHandle h = start(owner, TweenProperty::Value, &from, &to, 1, duration);
  if (onUpdate) h.setOnUpdate(std::move(onUpdate));
  return h;
}
TweenHandle Tween::value(GameObject* owner, Vector2 from, Vector2 to, float duration,
                         std::function<void(Vector2)> onUpdate) {
  float f[2] = {from.x, from.y}, t[2] = {to.x, to.y};
  TweenHandle h = start(owner, TweenProperty::Value, f, t, 2, duration);
  if (onUpdate) h.setOnUpdateVector2(std::move(onUpdate));
  return h;
}
TweenHandle Tween::value(GameObject* owner, Vector3 from, Vector3 to, float duration,
                         std::function<void(Vector3)> onUpdate) {
  float f[3] = {from.x, from.y, from.z}, t[3] = {to.x, to.y, to.z};
  TweenHandle h = start(owner, TweenProperty::Value, f, t, 3, duration);
  if (onUpdate) h.setOnUpdateVector3(std::move(onUpdate));
  return h;
}
TweenHandle Tween::value(GameObject* owner, Color from, Color to, float duration, std::function<void(Color)> onUpdate) {
  float f[4] = {from.r, from.g, from.b, from.a}, t[4] = {to.r, to.g, to.b, to.a};
  TweenHandle h = start(owner, TweenProperty::Value, f, t, 4, duration);
  if (onUpdate) h.setOnUpdateColor(std::move(onUpdate));
  return h;
}

namespace {
// The three helpers pass a null from, so the tween starts from the object's value at its first
// step unless setFrom gives another.
TweenHandle start1(GameObject* owner, TweenProperty p, float to, float d) {
  return start(owner, p, nullptr, &to, 1, d);
}
TweenHandle start2(GameObject* owner, TweenProperty p, Vector2 to, float d) {
  float t[2] = {to.x, to.y};
  return start(owner, p, nullptr, t, 2, d);
}
TweenHandle start3(GameObject* owner, TweenProperty p, Vector3 to, float d) {
  float t[3] = {to.x, to.y, to.z};
  return start(owner, p, nullptr, t, 3, d);
}
}  // namespace

TweenHandle Tween::move(GameObject* o, Vector2 to, float d) { return start2(o, TweenProperty::Move, to, d); }
TweenHandle Tween::moveX(GameObject* o, float to, float d) { return start1(o, TweenProperty::MoveX, to, d); }
TweenHandle Tween::moveY(GameObject* o, float to, float d) { return start1(o, TweenProperty::MoveY, to, d); }
TweenHandle Tween::moveLocal(GameObject* o, Vector2 to, float d) { return start2(o, TweenProperty::MoveLocal, to, d); }
TweenHandle Tween::moveLocalX(GameObject* o, float to, float d) { return start1(o, TweenProperty::MoveLocalX, to, d); }
TweenHandle Tween::moveLocalY(GameObject* o, float to, float d) { return start1(o, TweenProperty::MoveLocalY, to, d); }
TweenHandle Tween::scale(GameObject* o, Vector3 to, float d) { return start3(o, TweenProperty::Scale, to, d); }
TweenHandle Tween::scale(GameObject* o, float uniform, float d) {
  return start3(o, TweenProperty::Scale, {uniform, uniform, uniform}, d);
}
TweenHandle Tween::scaleX(GameObject* o, float to, float d) { return start1(o, TweenProperty::ScaleX, to, d); }
TweenHandle Tween::scaleY(GameObject* o, float to, float d) { return start1(o, TweenProperty::ScaleY, to, d); }
TweenHandle Tween::rotate(GameObject* o, Vector3 to, float d) { return start3(o, TweenProperty::Rotate, to, d); }
TweenHandle Tween::rotateZ(GameObject* o, float to, float d) { return start1(o, TweenProperty::RotateZ, to, d); }
TweenHandle Tween::alphaCanvas(GameObject* o, float to, float d) { return start1(o, TweenProperty::CanvasAlpha, to, d); }
TweenHandle Tween::alpha(GameObject* o, float to, float d) { return start1(o, TweenProperty::Alpha, to, d); }
TweenHandle Tween::color(GameObject* o, Color to, float d) {
  float t[4] = {to.r, to.g, to.b, to.a};
  return start(o, TweenProperty::Color, nullptr, t, 4, d);
}

// The delay serves as the duration of a tween without channels, and the callback as its
// completion. Even with a delay of 0 it waits for an update instead of running at once. If start
// refuses, the callback is dropped.
TweenHandle Tween::delayedCall(GameObject* owner, float delay, std::function<void()> callback) {
  TweenHandle h = start(owner, TweenProperty::DelayedCall, nullptr, nullptr, 0, delay);
  h.setOnComplete(std::move(callback));
  return h;
}

// As in the other cancel functions, the completion callback doesn't run.
bool Tween::cancel(int id) {
  if (id == 0) return false;
  auto& p = pool();
  for (Slot* slot : p.active) {
    Slot& s = *slot;
    if (s.live && extraOf(s).id == id) {
      kill(s);
      // May erase from the vector being looped over, so the function has to return right after it.
      compact();
      return true;
    }
  }
  return false;
}

// Cancels every tween of the owner and returns how many there were. A null owner cancels nothing,
// so tweens without an owner can't be reached this way.
int Tween::cancel(GameObject* owner) {
  if (!owner) return 0;
  auto& p = pool();
  int n = 0;
  for (Slot* slot : p.active) {
    Slot& s = *slot;
    if (s.live && s.owner == owner) {
      kill(s);
      ++n;
    }
  }
  // Only after the loop, since it erases from active.
  compact();
  return n;
}

// Names needn't be unique: all tweens that carry this one are cancelled.
int Tween::cancelByName(std::string_view name) {
  auto& p = pool();
  int n = 0;
  for (Slot* slot : p.active) {
    Slot& s = *slot;
    if (s.live && extraOf(s).name == name) {
      kill(s);
      ++n;
    }
  }
  compact();
  return n;
}

void Tween::cancelEverything() {
  auto& p = pool();
  for (Slot* s : p.active) kill(*s);
  compact();
}

// Searches the running tweens one by one, where a handle's isRunning goes straight to its slot.
bool Tween::isTweening(int id) {
  if (id == 0) return false;
  auto& p = pool();
  for (const Slot* s : p.active)
    if (s->live && extraOf(*s).id == id) return true;
  return false;
}

// Unlike cancel, a null owner is a real question here: it matches any tween running without an
// owner.
bool Tween::isTweening(GameObject* owner) {
  auto& p = pool();
  for (const Slot* s : p.active)
    if (s->live && s->owner == owner) return true;
  return false;
}

bool Tween::isTweeningName(std::string_view name) {
  auto& p = pool();
  for (const Slot* s : p.active)
    if (s->live && extraOf(*s).name == name) return true;
  return false;
}

int Tween::count() { return pool().liveCount; }

// Replaces both accessors at once; tweens already running use the new pair from their next read or
// write.
void Tween::setCanvasAlphaAccess(std::function<float(GameObject&)> get, std::function<void(GameObject&, float)> set) {
  pool().getCanvasAlpha = std::move(get);
  pool().setCanvasAlpha = std::move(set);
}

void Tween::setGraphicColorAccess(std::function<Color(GameObject&)> get, std::function<void(GameObject&, Color)> set) {
  pool().getColor = std::move(get);
  pool().setColor = std::move(set);
}

void Tween::update(float deltaTime, float unscaledDeltaTime) {
  auto& p = pool();
  if (p.active.empty()) return;
  p.inPass = true;
  // Tweens started during the pass wait for the next one.
  const std::size_t n = p.active.size();
  // Slots lie side by side and stream in by themselves; owners lie wherever their objects
  // were made: start fetching the owners of the next tweens while this one steps (the alive
  // test and the transform write would otherwise stall).
  constexpr std::size_t kOwnerAhead = 16;
  // Walks by index, because a callback that starts a tween can make active reallocate.
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kOwnerAhead < n) {
      // Its life token (the alive test) and its transform's position and change count share
      // the object's first cache line.
      if (GameObject* next = p.active[k + kOwnerAhead]->owner) __builtin_prefetch(next);
    }
    Slot& s = *p.active[k];
    // Cancelled earlier in this pass, or left over; its owner is already null, so this test comes
    // before the next one.
    if (!s.live) continue;
    // A tween whose owner has died ends here without its completion.
    if (s.hasOwner && !s.owner->alive()) {
      kill(s);
      continue;
    }
    // Picks the clock for each tween, so those that ignore the time scale go on running while the
    // game is paused at scale 0.
    if (!step(s, s.ignoreTimeScale ? unscaledDeltaTime : deltaTime)) continue;
    // Finished: free the slot before the completion so that it can start new tweens.
    std::function<void()> done = std::move(extraOf(s).onComplete);
    // Clears onComplete, which is why it was moved into a local first. It also lowers liveCount,
    // so the completion can start a tween even when the pool was full.
    kill(s);
    if (done) done();
  }
  // Cleared before compact, which would otherwise return without doing anything.
  p.inPass = false;
  compact();
}

// Ends the tweens of destroyed objects without waiting for the next update, so no slot goes on
// pointing at them.
void Tween::sweepDestroyedOwners() {
  auto& p = pool();
  for (Slot* slot : p.active) {
    Slot& s = *slot;
    if (s.live && s.hasOwner && !s.owner->alive()) kill(s);
  }
  compact();
}

// Call it outside update, which holds references into the chunks freed here. The accessors stay
// installed, and nextId keeps counting, so handles from before the reset can't match new tweens.
void Tween::reset() {
  auto& p = pool();
  p.slots.clear();
  p.extras.clear();
  p.active.clear();
  p.free.clear();
  p.liveCount = 0;
  p.maxTweens = kDefaultMax;
  p.inPass = false;
  p.dirty = false;
  p.recording = false;
  p.records.clear();
}

// Affects only tweens started from now on; those already running get no record.
void TweenRecorder::start() { pool().recording = true; }
// Tweens that already have a record go on updating it after this.
void TweenRecorder::stop() { pool().recording = false; }
bool TweenRecorder::recording() { return pool().recording; }
void TweenRecorder::clear() {
  auto& p = pool();
  // Detaches the running tweens; with its old index, one of them would write into an entry of the
  // next recording.
  for (std::size_t i = 0; i < p.extras.size(); ++i) p.extras[i].record = -1;
  pool().records.clear();
}
// Returns the live list itself, which later starts, clear and reset change.
const std::vector<TweenRecord>& TweenRecorder::records() { return pool().records; }

}  // namespace engine
