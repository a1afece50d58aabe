#include "platform/render/static_batch.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/scene_object.h"
#include "platform/render/frustum.h"
#include "platform/render/render.h"

using namespace platform;

namespace {

SceneObject& Build(Engine& engine, const std::string& json) {
  Result<TemplateNode> node = Resources::ParseTemplate(json, "Test/Batch");
  EXPECT_TRUE(node) << node.error();
  Result<SceneObject*> made = engine.Instantiate(*node, nullptr, "Test/Batch");
  EXPECT_TRUE(made) << made.error();
  return **made;
}

// A street: what may merge and what must keep drawing on its own.
const char* kStreet = R"({
  "name": "Level", "position": [0, 0, 5],
  "children": [{
    "name": "Scenery", "position": [1, 0, 0],
    "components": [{"type": "StaticBatch", "cell": 20}],
    "children": [
      {"name": "HouseA", "position": [2, 1, 3], "scale": [2, 2, 2],
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#ff0000"}}]},
      {"name": "HouseB", "position": [6, 1, 3], "rotation": [0, 30, 0],
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#ff0000"}}],
       "children": [
         {"name": "Window", "position": [0, 0, 0.51], "scale": [0.3, 0.3, 0.02],
          "components": [{"type": "MeshRenderer", "mesh": "box", "cast_shadows": false,
                          "material": {"color": "#ffff00", "unlit": true}}]}]},
      {"name": "Green", "position": [4, 1, 4],
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#00ff00"}}]},
      {"name": "Crown", "position": [5, 3, 5],
       "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": {"color": "#ff0000"}}]},
      {"name": "FarHouse", "position": [3, 1, 45],
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#ff0000"}}]},
      {"name": "Mirrored", "position": [8, 1, 3], "scale": [-1, 1, 1],
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#ff0000"}}]},
      {"name": "Glass", "position": [2, 1, 8],
       "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"color": "#ffffff80"}}]},
      {"name": "Hidden", "position": [2, 1, 9],
       "components": [{"type": "MeshRenderer", "mesh": "box", "visible": false}]},
      {"name": "Cone", "position": [3, 0, 6],
       "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "cylinder"}],
       "children": [{"name": "Tip", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]}
    ]}]})";

MeshRenderer& MeshAt(SceneObject& root, std::string_view path) {
  SceneObject* object = root.Find(path);
  EXPECT_NE(object, nullptr) << path;
  return *object->GetComponent<MeshRenderer>();
}

const StaticBatch::Group* GroupOf(const StaticBatch& batch, MeshShape shape, const Color& color,
                                  bool mirrored = false) {
  for (const StaticBatch::Group& g : batch.Groups())
    if (g.shape == shape && g.material.color == color && g.mirrored == mirrored) return &g;
  return nullptr;
}

TEST(StaticBatch, MergesStillMeshesByShapeLookAndCellAndLeavesTheRestAlone) {
  Engine engine;
  SceneObject& level = Build(engine, kStreet);
  auto* batch = level.Find("Scenery")->GetComponent<StaticBatch>();
  ASSERT_NE(batch, nullptr);
  ASSERT_EQ(engine.System<RenderWorld>().Batches(), std::vector<StaticBatch*>{batch});
  batch->Refresh();

  for (const char* member :
       {"Scenery/HouseA", "Scenery/HouseB", "Scenery/HouseB/Window", "Scenery/Green",
        "Scenery/Crown", "Scenery/FarHouse", "Scenery/Mirrored"})
    EXPECT_TRUE(MeshAt(level, member).InBatch()) << member;
  // See-through meshes are sorted far to near; a hidden one draws nothing; an object with a
  // collider (or anything but meshes) may move, and so may everything under it.
  for (const char* alone : {"Scenery/Glass", "Scenery/Hidden", "Scenery/Cone", "Scenery/Cone/Tip"})
    EXPECT_FALSE(MeshAt(level, alone).InBatch()) << alone;
  EXPECT_EQ(batch->MemberCount(), 7u);

  const Color red{1, 0, 0, 1};
  const StaticBatch::Group* houses = GroupOf(*batch, MeshShape::kBox, red);
  ASSERT_NE(houses, nullptr);
  ASSERT_EQ(houses->instances.size(), 2u);  // HouseA and HouseB; FarHouse lies in another cell
  // Instances are the members' matrices in the batch's own frame.
  const Matrix4 house_b = MeshAt(level, "Scenery/HouseB").GetTransform().LocalToWorld();
  const Matrix4 relative = level.Find("Scenery")->GetTransform().WorldToLocal() * house_b;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(houses->instances[1][c][r], relative[c][r], 1e-5f);
  EXPECT_NEAR(houses->bounds_min.y, 0, 1e-5f);  // HouseA's cube, twice the unit, at y = 1
  EXPECT_NEAR(houses->bounds_max.y, 2, 1e-5f);

  const StaticBatch::Group* windows = GroupOf(*batch, MeshShape::kBox, {1, 1, 0, 1});
  ASSERT_NE(windows, nullptr);
  EXPECT_FALSE(windows->cast_shadows);
  EXPECT_TRUE(windows->material.unlit);
  ASSERT_NE(GroupOf(*batch, MeshShape::kBox, {0, 1, 0, 1}), nullptr);
  ASSERT_NE(GroupOf(*batch, MeshShape::kSphere, red), nullptr);
  ASSERT_NE(GroupOf(*batch, MeshShape::kBox, red, /*mirrored=*/true), nullptr);
  std::size_t instances = 0;
  for (const StaticBatch::Group& g : batch->Groups()) instances += g.instances.size();
  EXPECT_EQ(batch->Groups().size(), 6u);  // houses, far house, window, green, crown, mirrored
  EXPECT_EQ(instances, 7u);
}

TEST(StaticBatch, FollowsItsObjectAndLetsGoOfMembersThatMoveChangeOrLeave) {
  Engine engine;
  SceneObject& level = Build(engine, kStreet);
  auto& batch = *level.Find("Scenery")->GetComponent<StaticBatch>();
  batch.Refresh();
  const std::uint64_t first = batch.Revision();

  // The whole level slides: nothing changes against the batch.
  level.GetTransform().SetPosition({0, 0, -30});
  batch.Refresh();
  EXPECT_EQ(batch.Revision(), first);
  EXPECT_EQ(batch.MemberCount(), 7u);

  struct Case {
    const char* member;
    std::function<void(MeshRenderer&)> change;
  };
  const Case cases[] = {
      {"Scenery/HouseA",
       [](MeshRenderer& m) {
         m.GetTransform().SetLocalPosition({2, 1.5f, 3});
       }},
      {"Scenery/Green",
       [](MeshRenderer& m) {
         m.material.color = {0, 0, 1, 1};
       }},
      {"Scenery/Crown", [](MeshRenderer& m) { m.visible = false; }},
      {"Scenery/FarHouse", [](MeshRenderer& m) { m.Object().SetActive(false); }},
      // A parent that moves takes its children along, out of the batch.
      {"Scenery/HouseB/Window",
       [&](MeshRenderer&) {
         level.Find("Scenery/HouseB")->GetTransform().SetLocalEuler({0, 40, 0});
       }},
  };
  std::size_t members = batch.MemberCount();
  std::uint64_t revision = batch.Revision();
  for (const Case& c : cases) {
    MeshRenderer& mesh = MeshAt(level, c.member);
    c.change(mesh);
    batch.Refresh();
    EXPECT_FALSE(mesh.InBatch()) << c.member;
    EXPECT_LT(batch.MemberCount(), members) << c.member;
    EXPECT_NE(batch.Revision(), revision) << c.member;
    members = batch.MemberCount();
    revision = batch.Revision();
  }
  EXPECT_FALSE(MeshAt(level, "Scenery/HouseB").InBatch());
  EXPECT_EQ(batch.MemberCount(), 1u);  // the mirrored house stayed put
  EXPECT_TRUE(MeshAt(level, "Scenery/Mirrored").InBatch());
  // Moved members stay out even once they keep still.
  batch.Refresh();
  EXPECT_EQ(batch.Revision(), revision);
  EXPECT_FALSE(MeshAt(level, "Scenery/HouseA").InBatch());

  // A batch that goes lets all its members draw on their own.
  level.Find("Scenery")->SetActive(false);
  EXPECT_TRUE(engine.System<RenderWorld>().Batches().empty());
  EXPECT_FALSE(MeshAt(level, "Scenery/Mirrored").InBatch());
}

TEST(StaticBatch, RefusesCellsThatAreNotPositive) {
  Engine engine;
  Result<TemplateNode> node = Resources::ParseTemplate(
      R"({"name": "S", "components": [{"type": "StaticBatch", "cell": 0}]})", "Test/Bad");
  ASSERT_TRUE(node) << node.error();
  Result<SceneObject*> made = engine.Instantiate(*node, nullptr, "Test/Bad");
  ASSERT_FALSE(made);
  EXPECT_NE(made.error().find("cell must be above 0"), std::string::npos) << made.error();
}

TEST(Frustum, SkipsOnlySpheresWhollyOutside) {
  // A camera at the origin looking along +z (left-handed view, as the game's cameras).
  const Matrix4 view = glm::lookAtLH(Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0));
  const Matrix4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.5f, 100.0f);
  const Frustum seen = Frustum::Of(projection * view);
  struct Case {
    Vector3 centre;
    float radius;
    bool seen;
  } cases[] = {
      {{0, 0, 10}, 1, true},    {{0, 0, -5}, 1, false},     {{0, 0, -5}, 6, true},
      {{0, 0, 150}, 10, false}, {{30, 0, 10}, 1, false},    {{30, 0, 10}, 25, true},
      {{0, -30, 10}, 1, false}, {{0, 0, 0.2f}, 0.5f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(seen.MaySee(c.centre, c.radius), c.seen)
        << c.centre.x << " " << c.centre.y << " " << c.centre.z << " r " << c.radius;
  // An orthographic box, as the shadow map's.
  const Frustum box = Frustum::Of(glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -50.0f, 50.0f));
  EXPECT_TRUE(box.MaySee({9, 9, 0}, 0.1f));
  EXPECT_FALSE(box.MaySee({12, 0, 0}, 1.5f));
  EXPECT_TRUE(box.MaySee({12, 0, 0}, 2.5f));

  Vector3 centre;
  float radius = 0;
  MeshBounds(glm::scale(glm::translate(Matrix4(1), Vector3(1, 2, 3)), Vector3(2, 4, 1)), centre,
             radius);
  EXPECT_EQ(centre, Vector3(1, 2, 3));
  EXPECT_NEAR(radius, 4 * 0.8660254f, 1e-5f);
}

}  // namespace
