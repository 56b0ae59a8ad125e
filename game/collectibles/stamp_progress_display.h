#pragma once
// The stamp badge of a room: its stamp series and how many of the eight stamps count toward
// the next turn-in, over a gauge in the room's frame colours. It sits on the card-select
// screen twice, in the room's frame (long text) and among the controls (short text), and
// follows the profile's collection changes.
//
// Children: Stamp (the stamp picture), Series (the series text), Progress (the count),
// Gauge/Fill (the gauge).

#include <memory>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace com::ostrevan::data {
class LocationContext;
}

namespace com::ostrevan::collectibles {

class StampProgressDisplay : public engine::Component {
 public:
  /// Stamps in a series.
  static constexpr int STAMP_COUNT = 8;

  /// Binds the badge to the room's stamp progress and draws it; `shortText` drops " STAMPS".
  void init(std::shared_ptr<data::LocationContext> room, bool shortText);
  void bindUI();
  /// The badge's button: the short form bounces; the stamp book comes with the collectibles.
  void onClick();

  /// The sprite of the stamp picture (a postage stamp with perforated edges, white to tint).
  static const char* stampSprite();
  /// Builds a badge under `parent`, `centre` from its centre; `shortText` picks the layout.
  static StampProgressDisplay* build(engine::GameObject* parent, const char* name, float x, float y, bool shortText);

  engine::Handle<engine::GameObject> _completionIndexText, progressText, fillImage, stampImage;

 protected:
  void onDestroy() override;

 private:
  void subscribeToEvents(bool subscribe);

  std::shared_ptr<data::LocationContext> _locationContext;
  bool _shortText = false;
  bool _subscribedToEvents = false;
};

}  // namespace com::ostrevan::collectibles
