#include "platform/render/draw_lists.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene_object.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render.h"
#include "platform/render/static_batch.h"

using namespace platform;

namespace {

// Looking down +z from the origin; what lies behind is out of view.
const char* kRow = R"({
  "name": "Row",
  "children": [
    {"name": "Near", "position": [0, 0, 5],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#ffffff80"}}]},
    {"name": "Far", "position": [0, 0, 15],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#ffffff80"}}]},
    {"name": "Middle", "position": [1, 0, 10],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#ffffff80"}}]},
    {"name": "Behind", "position": [0, 0, -20],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#ffffff80"}}]},
    {"name": "Solid", "position": [0, 0, 8],
     "components": [{"type": "MeshRenderer", "mesh": "box"}]},
    {"name": "Hidden", "position": [0, 0, 9],
     "components": [{"type": "MeshRenderer", "mesh": "box", "visible": false}]},
    {"name": "Scenery",
     "components": [{"type": "StaticBatch"}],
     "children": [{"name": "House", "position": [0, 0, 12],
                   "components": [{"type": "MeshRenderer", "mesh": "box"}]}]}
  ]})";

std::vector<std::string> Names(const std::vector<const MeshRenderer*>& meshes) {
  std::vector<std::string> names;
  for (const MeshRenderer* mesh : meshes) names.push_back(mesh->Object().Name());
  return names;
}

TEST(CollectMeshes, TakesWhatACameraPassDrawsAloneAndSortsSeeThroughOnesFarToNear) {
  Engine engine;
  Result<TemplateNode> node = Resources::ParseTemplate(kRow, "Test/Row");
  ASSERT_TRUE(node) << node.error();
  ASSERT_TRUE(engine.Instantiate(*node, nullptr, "Test/Row"));
  engine.System<RenderWorld>().Batches().front()->Refresh(MeshDetail::kFull);
  const Matrix4 view = glm::lookAtLH(Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0));
  const Frustum seen =
      Frustum::Of(glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.5f, 100.0f) * view);
  const Vector3 eye(0), forward(0, 0, 1);

  std::vector<const MeshRenderer*> list{nullptr};  // what was there before is dropped
  CollectMeshes(engine.System<RenderWorld>(), seen, true, eye, forward, list);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Far", "Middle", "Near"}));
  // The merged house draws with its batch, the hidden box not at all.
  CollectMeshes(engine.System<RenderWorld>(), seen, false, eye, forward, list);
  EXPECT_EQ(Names(list), std::vector<std::string>{"Solid"});
}

}  // namespace
