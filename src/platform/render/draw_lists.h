// What a camera pass draws, chosen without GL, so that the renderer and the draw-list benchmark
// run the same code.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace platform {

class Frustum;
class MeshRenderer;
class RenderWorld;

// The meshes a camera pass draws one by one (merged scenery draws apart): visible, in no batch,
// of the asked kind and possibly in view. See-through ones come far to near along `forward`, so
// nearer surfaces cover farther ones.
void CollectMeshes(const RenderWorld& world, const Frustum& seen, bool transparent,
                   const Vector3& eye, const Vector3& forward,
                   std::vector<const MeshRenderer*>& out);

}  // namespace platform
