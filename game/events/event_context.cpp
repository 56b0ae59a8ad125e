#include "game/events/event_context.h"

namespace com::ostrevan::events {

const std::vector<data::LocationContext::Location>& EventContext::locations() {
  if (_locationsBuilt) return _locations;
  _locationsBuilt = true;
  std::size_t start = 0;
  while (start <= targets.size()) {
    std::size_t comma = targets.find(',', start);
    if (comma == std::string::npos) comma = targets.size();
    auto loc = data::LocationContextExtensions::parseLocation(targets.substr(start, comma - start));
    if (loc && *loc != data::LocationContext::Location::NONE) _locations.push_back(*loc);
    start = comma + 1;
  }
  return _locations;
}

}  // namespace com::ostrevan::events
