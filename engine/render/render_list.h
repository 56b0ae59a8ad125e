#pragma once
// One frame's drawing as plain commands: textured or solid quads in screen pixels (y down),
// triangles for rotated quads and radial fills, each with a colour and a clip rectangle.
// The canvas renderer writes it from the object tree; the SDL renderer plays it back.

#include <cstdint>
#include <vector>

#include "engine/render/bitmap.h"

namespace engine::render {

struct DrawVertex {
  float x = 0, y = 0;  ///< screen pixels, y down
  float u = 0, v = 0;  ///< texture coordinates in [0, 1]
};

struct ClipRect {
  int x = 0, y = 0, w = 0, h = 0;  ///< screen pixels, y down
};

struct DrawCommand {
  /// Which texture: a sprite's or a cached text's id; 0 draws a solid colour.
  std::uint64_t texture = 0;
  /// The pixels behind `texture`, uploaded the first time the id is seen.
  const Bitmap* bitmap = nullptr;
  Rgba color{255, 255, 255, 255};
  /// An axis-aligned copy: `src` in bitmap pixels to `dst` in screen pixels.
  bool quad = true;
  float src[4] = {0, 0, 0, 0};
  float dst[4] = {0, 0, 0, 0};
  /// Otherwise triangles: `vertexCount` vertices from `firstVertex` in the list's vertices.
  int firstVertex = 0;
  int vertexCount = 0;
  /// Index into the list's clip rectangles; -1 for none.
  int clip = -1;
};

struct RenderList {
  std::vector<DrawCommand> commands;
  std::vector<DrawVertex> vertices;
  std::vector<ClipRect> clips;
  void clear() {
    commands.clear();
    vertices.clear();
    clips.clear();
  }
};

}  // namespace engine::render
