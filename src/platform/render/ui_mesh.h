// Triangles for the widget layer's draw list (platform/ui): a backend asks for the vertices of
// each ui::UiDrawItem and draws them with the item's sprite or its font's atlas.
//
//   std::vector<UiVertex> vertices;
//   AppendImageTriangles(item, vertices);         // uv 0..1 over the sprite, v up
//   AppendTextTriangles(item, font, vertices);    // uv in atlas texels, rows from the top
//
// Positions are screen pixels (origin bottom-left). Filled images give only the part their
// fill shows; an empty fill or a collapsed rectangle gives nothing.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/render/font.h"
#include "platform/ui/ui_system.h"

namespace platform {

struct UiVertex {
  Vector2 position;  // pixels
  Vector2 uv;
  Vector4 color;
};

void AppendImageTriangles(const ui::UiDrawItem& item, std::vector<UiVertex>& out);
void AppendTextTriangles(const ui::UiDrawItem& item, Font& font, std::vector<UiVertex>& out);

// Where a text's alignment puts its block: x 0 left .. 1 right, y 0 bottom .. 1 top.
Vector2 AlignmentAnchor(int alignment_index);

}  // namespace platform
