// Draws one built-in mesh (box, cylinder, sphere, plane, wedge; see mesh_data.h) at its
// object's transform, in a material. Cars, roads and markers are built from these.
//
//   {"type": "MeshRenderer", "mesh": "box", "cast_shadows": true,
//    "material": {"color": "#e23c2a", "texture": "road", "floats": {"_Glow": 0.2}}}
//
//   auto* body = car.GetComponent<MeshRenderer>();
//   body->material.color = {1, 1, 0};
//   TweenMaterialAlpha(engine.Tweens(), body->material, 0, 0.3f);
#pragma once

#include <cstddef>

#include "platform/core/component.h"
#include "platform/core/template.h"
#include "platform/render/material.h"
#include "platform/render/mesh_shape.h"

namespace platform {

class StaticBatch;

class MeshRenderer : public Component {
 public:
  static void Fields(FieldSet<MeshRenderer>& f);

  MeshShape mesh = MeshShape::kBox;
  Material material;
  bool visible = true;       // false keeps the component but draws nothing
  bool cast_shadows = true;  // every mesh receives shadows; this says whether it casts one

  // Drawn as part of a merged batch (static_batch.h), not on its own.
  bool InBatch() const { return batch_ != nullptr; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class StaticBatch;
  friend class RenderWorld;
  StaticBatch* batch_ = nullptr;
  std::size_t world_slot_ = kNotInWorld;  // its place in RenderWorld's list while it is there
  static constexpr std::size_t kNotInWorld = static_cast<std::size_t>(-1);
};

}  // namespace platform
