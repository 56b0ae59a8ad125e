#pragma once
// What the player badge needs of the loader of one cosmetic picture: show the picture of an
// id (answering whether it could), name the catalogue record it shows, and colour it. The
// asynchronous avatar, daub and frame images implement it; the badge talks only to this.

#include <functional>
#include <memory>

#include "game/collectibles/content_item_context.h"

namespace com::ostrevan::content {

class CosmeticImageLoader {
 public:
  virtual ~CosmeticImageLoader() = default;

  /// Shows the picture of that id; `onComplete` receives whether a picture could be shown.
  virtual void init(int id, std::function<void(bool)> onComplete) = 0;
  /// The catalogue record of the id shown; none when the catalogue lacks it.
  virtual std::shared_ptr<collectibles::ContentItemContext> shownContext() const = 0;
  /// The kind's plain colour (an AvatarColor, DaubColor or BackerColor value).
  virtual void applyPlainColor(int color) = 0;
  /// Recolours the premium overlay, when one is shown.
  virtual void applyPremiumColor(collectibles::PremiumColor color) = 0;
};

}  // namespace com::ostrevan::content
