// The built-in meshes a MeshRenderer draws; templates name them "box", "cylinder", "sphere",
// "plane" and "wedge".
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/template.h"

namespace platform {

enum class MeshShape { kBox, kCylinder, kSphere, kPlane, kWedge };

template <>
struct EnumNames<MeshShape> {
  static std::vector<std::string_view> Get() {
    return {"box", "cylinder", "sphere", "plane", "wedge"};
  }
};

}  // namespace platform
