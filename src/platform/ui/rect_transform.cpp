/*
 * Turns a widget's pivot, size and local position into the edges it covers, and checks the anchors
 * a layout gives. The object's local x and y are the anchored position, and the edges are not
 * stored: the offset getters derive them, and the setters solve back for size and position
 * together.
 */
#include "platform/ui/rect_transform.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/scene_object.h"
#include "platform/ui/ui_layout.h"

namespace platform::ui {

SKIDLANE_COMPONENT(RectTransform);

namespace {

struct Preset {
  std::string_view name;
  Vector2 min, max;
};
constexpr Preset kPresets[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}}, {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},       {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},        {"top_left", {0, 1}, {0, 1}},
    {"top_right", {1, 1}, {1, 1}},          {"bottom_left", {0, 0}, {0, 0}},
    {"bottom_right", {1, 0}, {1, 0}},       {"stretch", {0, 0}, {1, 1}},
};

std::string CheckAnchor(const char* name, Vector2 value) {
  for (int i = 0; i < 2; ++i)
    if (!(value[i] >= 0 && value[i] <= 1))
      return fmt::format("{} [{}, {}] is outside 0..1", name, value.x, value.y);
  return {};
}

}  // namespace

// On an unknown name min and max stay untouched, so the caller's anchors keep their values.
bool AnchorPreset(std::string_view name, Vector2& min, Vector2& max) {
  for (const Preset& preset : kPresets)
    if (preset.name == name) {
      min = preset.min;
      max = preset.max;
      return true;
    }
  return false;
}

void RectTransform::Fields(FieldSet<RectTransform>& f) {
  f.Field("anchor_min", &RectTransform::anchor_min)
      .Field("anchor_max", &RectTransform::anchor_max)
      .Field("pivot", &RectTransform::pivot)
      .Field("size", &RectTransform::size)
      .Custom("anchor", [](RectTransform& r, const nlohmann::json& value) -> std::string {
        // Checked first because get throws on another JSON type; here errors are returned as text,
        // and an empty text means success.
        if (!value.is_string()) return "expected an anchor preset name";
        const std::string name = value.get<std::string>();
        if (AnchorPreset(name, r.anchor_min, r.anchor_max)) return {};
        std::string known;
        for (const Preset& preset : kPresets)
          known += (known.empty() ? "" : ", ") + std::string(preset.name);
        return "unknown anchor preset '" + name + "' (expected one of " + known + ")";
      });
}

std::string RectTransform::CheckFields() const {
  if (auto error = CheckAnchor("anchor_min", anchor_min); !error.empty()) return error;
  if (auto error = CheckAnchor("anchor_max", anchor_max); !error.empty()) return error;
  if (anchor_min.x > anchor_max.x || anchor_min.y > anchor_max.y)
    return fmt::format("anchor_min [{}, {}] lies beyond anchor_max [{}, {}]", anchor_min.x,
                       anchor_min.y, anchor_max.x, anchor_max.y);
  return {};
}

Vector2 RectTransform::AnchoredPosition() const {
  return Vector2(Object().GetTransform().LocalPosition());
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  Transform& t = Object().GetTransform();
  t.SetLocalPosition({position.x, position.y, t.LocalPosition().z});
}

Vector2 RectTransform::OffsetMin() const {
  return AnchoredPosition() - size * pivot;
}
Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + size * (Vector2(1) - pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  const Vector2 delta = offset - OffsetMin();
  // The upper right corner stays put. With size 100, pivot 0.5 and position 0, moving the lower
  // edge from -50 to -70 gives delta -20: size becomes 120, position -10, and the upper edge is
  // still at 50.
  size -= delta;
  SetAnchoredPosition(AnchoredPosition() + delta * (Vector2(1) - pivot));
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  const Vector2 delta = offset - OffsetMax();
  // Growing by delta alone would push the lower edge out by delta times pivot, so the position
  // shifts by that amount to hold it.
  size += delta;
  SetAnchoredPosition(AnchoredPosition() + delta * pivot);
}

Rect RectTransform::LocalRect() const {
  if (std::optional<UiPlacement> placed = PlaceOnScreen(Object())) return placed->rect;
  // Without a placement the anchors add nothing and the pivot is the origin: size (200, 100) with
  // pivot (0.5, 0) spans (-100, 0) to (100, 100).
  return {-pivot * size, (Vector2(1) - pivot) * size};
}

}  // namespace platform::ui
