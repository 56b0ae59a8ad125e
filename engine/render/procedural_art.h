#pragma once
// Procedural art: the shapes every screen is made of, drawn on the CPU into RGBA bitmaps with
// anti-aliased edges, so the game looks whole without a single art file. The colours default
// to the game's palette; sizes are in pixels of the bitmap drawn.

#include <string_view>

#include "engine/render/bitmap.h"

namespace engine::render {

/// The palette shared by every screen.
namespace palette {
inline constexpr Rgba lobbyTop = Rgba::hex(0x2B0F4C);
inline constexpr Rgba lobbyBottom = Rgba::hex(0x5B1F8A);
inline constexpr Rgba vipLobbyTop = Rgba::hex(0x120B2E);
inline constexpr Rgba vipLobbyBottom = Rgba::hex(0x2E1A5C);
inline constexpr Rgba panel = Rgba::hex(0xFFFFFF, 245);  // 96%
inline constexpr Rgba panelBorder = Rgba::hex(0xE0D4F5);
inline constexpr Rgba headerLeft = Rgba::hex(0x7B2FF7);
inline constexpr Rgba headerRight = Rgba::hex(0xF107A3);
inline constexpr Rgba primary = Rgba::hex(0x2ECC71);
inline constexpr Rgba primaryEdge = Rgba::hex(0x1E9E55);
inline constexpr Rgba secondary = Rgba::hex(0x3498DB);
inline constexpr Rgba secondaryEdge = Rgba::hex(0x1F6FA8);
inline constexpr Rgba danger = Rgba::hex(0xE74C3C);
inline constexpr Rgba dangerEdge = Rgba::hex(0xA93226);
inline constexpr Rgba textOnLight = Rgba::hex(0x2C2140);
inline constexpr Rgba textMuted = Rgba::hex(0x7A6E91);
inline constexpr Rgba textOnDark = Rgba::hex(0xFFFFFF);
inline constexpr Rgba accent = Rgba::hex(0xFFD23F);
inline constexpr Rgba coin = Rgba::hex(0xFFC107);
inline constexpr Rgba coinRim = Rgba::hex(0xB7860B);
inline constexpr Rgba ticket = Rgba::hex(0xFF7043);
inline constexpr Rgba powerup = Rgba::hex(0x29B6F6);
inline constexpr Rgba key = Rgba::hex(0xAB47BC);
inline constexpr Rgba vipGold = Rgba::hex(0xF5C542);
inline constexpr Rgba dimmer = Rgba::hex(0x000000, 153);  // 60%
inline constexpr Rgba ballB = Rgba::hex(0x1E88E5);
inline constexpr Rgba ballI = Rgba::hex(0xE53935);
inline constexpr Rgba ballN = Rgba::hex(0xECEFF1);
inline constexpr Rgba ballG = Rgba::hex(0x43A047);
inline constexpr Rgba ballO = Rgba::hex(0xFDD835);
}  // namespace palette

/// The fill, border and edge of a rounded panel or button.
struct PanelStyle {
  Rgba top = palette::panel;     ///< fill at the top edge
  Rgba bottom = palette::panel;  ///< fill at the bottom edge (a vertical gradient when it differs)
  float radius = 24.0f;
  float borderWidth = 0.0f;
  Rgba border = palette::panelBorder;
  /// A darker band along the bottom (the pressed-in edge of a button); 0 for none.
  float bottomEdge = 0.0f;
  Rgba bottomEdgeColor = palette::primaryEdge;
};

class ProceduralArt {
 public:
  /// A rounded rectangle filling the whole bitmap.
  static Bitmap panel(int width, int height, const PanelStyle& style);
  /// A plain vertical gradient (no rounding).
  static Bitmap verticalGradient(int width, int height, Rgba top, Rgba bottom);
  /// A horizontal gradient in a rounded rectangle; without `roundBottom` only the top corners
  /// are rounded (the popup header band, which sits on the top edge of its panel).
  static Bitmap horizontalGradient(int width, int height, Rgba left, Rgba right, float radius = 0.0f,
                                   bool roundBottom = true);
  static Bitmap circle(int diameter, Rgba fill);
  static Bitmap ring(int diameter, float thickness, Rgba color);
  /// A white dot that fades out towards its edge (sparkles, particles).
  static Bitmap softDot(int diameter);
  /// A blurred black rounded rectangle: drawn under a `width` x `height` shape, it extends
  /// `blur` pixels on every side, so the bitmap is (width + 2 blur) x (height + 2 blur).
  static Bitmap softShadow(int width, int height, float radius, float blur, float opacity = 0.3f);
  /// The colour of a ball's column letter (B, I, N, G, O); white for anything else.
  static Rgba ballColor(char letter);
  /// The column letter of a called number 1..75 (B 1-15, I 16-30, N 31-45, G 46-60, O 61-75).
  static char ballLetter(int number);
  /// Whether a column's ball is light enough to need dark text.
  static bool ballNeedsDarkText(char letter) { return letter == 'N' || letter == 'O'; }
  /// A bingo ball: a shaded disc of the column colour with a soft highlight, a white inner
  /// circle and, when `label` is given, that label (white-on-clear glyphs) centred and tinted
  /// with the column's text colour.
  static Bitmap ball(int diameter, char letter, const Bitmap* label = nullptr);
  /// A square of a bingo card; `daubed` lays the dauber's mark over it.
  static Bitmap cardSquare(int size, bool daubed = false);
  /// A five-pointed star filling the bitmap.
  static Bitmap star(int size, Rgba fill = palette::accent);

  // Flat icons, each drawn in a square bitmap.
  static Bitmap coinIcon(int size);
  static Bitmap ticketIcon(int size);
  static Bitmap powerupIcon(int size);  ///< a lightning bolt
  static Bitmap keyIcon(int size);
  static Bitmap chestIcon(int size);
  /// The neutral stand-in for art that could not be found: a grey panel with a cross.
  static Bitmap placeholder(int size);

  /// Blurs the alpha channel in place (three box passes, close to a Gaussian).
  static void blurAlpha(Bitmap& bitmap, int radius);
};

}  // namespace engine::render
