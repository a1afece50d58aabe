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

const StaticBatch::Group* GroupOf(const StaticBatch& batch, const Color& color, int members) {
  for (const StaticBatch::Group& g : batch.Groups())
    if (g.material.color == color && g.members == members) return &g;
  return nullptr;
}

TEST(StaticBatch, MergesStillMeshesByLookAndCellAndLeavesTheRestAlone) {
  Engine engine;
  SceneObject& level = Build(engine, kStreet);
  auto* batch = level.Find("Scenery")->GetComponent<StaticBatch>();
  ASSERT_NE(batch, nullptr);
  ASSERT_EQ(engine.System<RenderWorld>().Batches(), std::vector<StaticBatch*>{batch});
  batch->Refresh(MeshDetail::kFull);

  for (const char* member :
       {"Scenery/HouseA", "Scenery/HouseB", "Scenery/HouseB/Window", "Scenery/Green",
        "Scenery/Crown", "Scenery/FarHouse", "Scenery/Mirrored"})
    EXPECT_TRUE(MeshAt(level, member).InBatch()) << member;
  // See-through meshes are sorted far to near; a hidden one draws nothing; an object with a
  // collider (or anything but meshes) may move, and so may everything under it.
  for (const char* alone : {"Scenery/Glass", "Scenery/Hidden", "Scenery/Cone", "Scenery/Cone/Tip"})
    EXPECT_FALSE(MeshAt(level, alone).InBatch()) << alone;
  EXPECT_EQ(batch->MemberCount(), 7u);

  // One mesh per look and cell, whatever the shapes: HouseA, HouseB, Crown and Mirrored.
  const Color red{1, 0, 0, 1};
  const StaticBatch::Group* houses = GroupOf(*batch, red, 4);
  ASSERT_NE(houses, nullptr);
  const std::size_t box = BuiltInMesh(MeshShape::kBox).vertices.size();
  const std::size_t sphere = BuiltInMesh(MeshShape::kSphere).vertices.size();
  EXPECT_EQ(houses->mesh.vertices.size(), 3 * box + sphere);
  EXPECT_EQ(houses->index_count, static_cast<int>(houses->mesh.indices.size()));
  EXPECT_NEAR(houses->bounds_min.y, 0, 1e-5f);     // HouseA's cube, twice the unit, at y = 1
  EXPECT_NEAR(houses->bounds_max.y, 3.5f, 1e-5f);  // the crown's top
  // Vertices sit where the members put them, in the batch's frame: HouseA's first corner.
  const Matrix4 house_a = MeshAt(level, "Scenery/HouseA").GetTransform().LocalToWorld();
  const Matrix4 relative = level.Find("Scenery")->GetTransform().WorldToLocal() * house_a;
  const Vector3 corner(relative * Vector4(BuiltInMesh(MeshShape::kBox).vertices[0].position, 1));
  EXPECT_NEAR(glm::distance(houses->mesh.vertices[0].position, corner), 0, 1e-5f);
  // Every merged triangle faces the way its normals point, the mirrored house's too.
  const auto& v = houses->mesh.vertices;
  const auto& i = houses->mesh.indices;
  for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
    const Vector3 face = glm::cross(v[i[t + 1]].position - v[i[t]].position,
                                    v[i[t + 2]].position - v[i[t]].position);
    if (glm::length(face) < 1e-7f) continue;
    ASSERT_GT(glm::dot(face, v[i[t]].normal), 0) << "triangle " << t / 3;
  }

  const StaticBatch::Group* windows = GroupOf(*batch, {1, 1, 0, 1}, 1);
  ASSERT_NE(windows, nullptr);
  EXPECT_FALSE(windows->cast_shadows);
  EXPECT_TRUE(windows->material.unlit);
  EXPECT_NE(GroupOf(*batch, {0, 1, 0, 1}, 1), nullptr);
  EXPECT_NE(GroupOf(*batch, red, 1), nullptr);  // the far house, in a cell of its own
  EXPECT_EQ(batch->Groups().size(), 4u);
  // Shadows: every caster of a cell in one mesh (the window casts none).
  ASSERT_EQ(batch->ShadowGroups().size(), 2u);
  EXPECT_EQ(batch->ShadowGroups()[0].positions.size(), 4 * box + sphere);

  // A coarser detail rebuilds with the coarse shapes.
  const std::uint64_t full = batch->Revision();
  batch->Refresh(MeshDetail::kCoarse);
  EXPECT_NE(batch->Revision(), full);
  EXPECT_EQ(GroupOf(*batch, red, 4)->mesh.vertices.size(),
            3 * box + BuiltInMesh(MeshShape::kSphere, MeshDetail::kCoarse).vertices.size());
  // Without shadows the casters are left out, and wanted again they are built.
  batch->Refresh(MeshDetail::kCoarse, false);
  ASSERT_EQ(batch->ShadowGroups().size(), 2u);  // nothing changed: kept as they were
  batch->Refresh(MeshDetail::kMedium, false);
  EXPECT_TRUE(batch->ShadowGroups().empty());
  EXPECT_EQ(batch->Groups().size(), 4u);
  const std::uint64_t without = batch->Revision();
  batch->Refresh(MeshDetail::kMedium, true);
  EXPECT_NE(batch->Revision(), without);
  ASSERT_EQ(batch->ShadowGroups().size(), 2u);
  EXPECT_EQ(batch->ShadowGroups()[0].positions.size(),
            4 * box + BuiltInMesh(MeshShape::kSphere, MeshDetail::kMedium).vertices.size());
  batch->Refresh(MeshDetail::kCoarse);
  // Released geometry keeps what drawing needs.
  batch->ReleaseGeometry();
  EXPECT_TRUE(GroupOf(*batch, red, 4)->mesh.vertices.empty());
  EXPECT_GT(GroupOf(*batch, red, 4)->index_count, 0);
}

TEST(StaticBatch, FollowsItsObjectAndLetsGoOfMembersThatMoveChangeOrLeave) {
  Engine engine;
  SceneObject& level = Build(engine, kStreet);
  auto& batch = *level.Find("Scenery")->GetComponent<StaticBatch>();
  batch.Refresh(MeshDetail::kFull);
  const std::uint64_t first = batch.Revision();

  // The whole level slides: nothing changes against the batch.
  level.GetTransform().SetPosition({0, 0, -30});
  batch.Refresh(MeshDetail::kFull);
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
    batch.Refresh(MeshDetail::kFull);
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
  batch.Refresh(MeshDetail::kFull);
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
