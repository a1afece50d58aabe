#include "platform/core/template.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/temp_dir.h"

using namespace platform;

namespace {

class Marker : public Component {
 public:
  static void Fields(FieldSet<Marker>& f) {
    f.Field("speed", &Marker::speed)
        .Field("count", &Marker::count)
        .Field("tag", &Marker::tag)
        .Field("path", &Marker::path)
        .Field("tint", &Marker::tint)
        .Field("target", &Marker::target)
        .Field("partner", &Marker::partner)
        .Field("points", &Marker::points);
  }
  std::string CheckFields() const override { return speed < 0 ? "speed must not be negative" : ""; }
  void OnCreate() override { ++created; }

  float speed = 0;
  int count = 0;
  std::string tag;
  std::vector<Vector3> path;
  Color tint;
  SceneObject* target = nullptr;
  Marker* partner = nullptr;
  std::vector<SceneObject*> points;
  int created = 0;
};
SKIDLANE_COMPONENT(Marker);

Result<SceneObject*> Build(Engine& engine, const std::string& json) {
  Result<TemplateNode> node = Resources::ParseTemplate(json, "Test/Level");
  if (!node) return Error{node.error()};
  return engine.Instantiate(*node, nullptr, "Test/Level");
}

TEST(Template, BuildsObjectsFieldsAndReferences) {
  Engine engine;
  Result<SceneObject*> made = Build(engine, R"({
    "name": "Level", "position": [1, 2, 3], "rotation": [0, 90, 0],
    "components": [{"type": "Marker", "speed": 2.5, "count": 3, "tag": "x", "tint": "#ff000080",
                    "path": [[0,0,1],[0,0,2]], "target": "Part0/Slot", "partner": "Part0", "points": ["Part0", "Part0/Slot"]}],
    "children": [{"name": "Part0", "active": false, "components": [{"type": "Marker"}],
                  "children": [{"name": "Slot", "scale": 2}]}]
  })");
  ASSERT_TRUE(made) << made.error();
  SceneObject& level = **made;
  auto* marker = level.GetComponent<Marker>();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->speed, 2.5f);
  EXPECT_EQ(marker->count, 3);
  EXPECT_EQ(marker->path.size(), 2u);
  EXPECT_NEAR(marker->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(marker->target, level.Find("Part0/Slot"));
  EXPECT_EQ(marker->partner, level.Find("Part0")->GetComponent<Marker>());
  EXPECT_EQ(marker->points.size(), 2u);
  EXPECT_EQ(marker->created, 1);
  EXPECT_EQ(level.Find("Part0")->GetComponent<Marker>()->created, 0);  // inactive part
  EXPECT_NEAR(level.GetTransform().LocalEuler().y, 90, 1e-3);
  EXPECT_EQ(level.Find("Part0/Slot")->GetTransform().LocalScale(), Vector3(2));
}

// A level repeats a few looks over thousands of nodes: equal components share one parsed copy,
// and each object still gets its own component.
TEST(Template, EqualComponentsShareTheirFieldsAndStillBuildApart) {
  Result<TemplateNode> node = Resources::ParseTemplate(R"({
    "name": "Level",
    "children": [
      {"name": "A", "components": [{"type": "Marker", "speed": 1, "target": "C/Slot"}]},
      {"name": "B", "components": [{"target": "C/Slot", "type": "Marker", "speed": 1}]},
      {"name": "C", "components": [{"type": "Marker", "speed": 2, "target": "C/Slot"}],
       "children": [{"name": "Slot"}]}]
  })",
                                                       "Test/Level");
  ASSERT_TRUE(node) << node.error();
  const auto& fields = [&](int child) { return node->children[child].components[0].fields; };
  EXPECT_EQ(fields(0), fields(1));  // the same fields written in another order
  EXPECT_NE(fields(0), fields(2));

  Engine engine;
  Result<SceneObject*> made = engine.Instantiate(*node, nullptr, "Test/Level");
  ASSERT_TRUE(made) << made.error();
  for (const char* name : {"A", "B", "C"}) {
    SceneObject* object = (*made)->Find(name);
    auto* marker = object->GetComponent<Marker>();
    EXPECT_EQ(marker->target, (*made)->Find("C/Slot")) << name;
    EXPECT_EQ(marker->speed, std::string(name) == "C" ? 2.0f : 1.0f) << name;
  }
  auto* a = (*made)->Find("A")->GetComponent<Marker>();
  a->speed = 5;
  EXPECT_EQ((*made)->Find("B")->GetComponent<Marker>()->speed, 1.0f);
}

TEST(Template, BadContentNamesFileNodeAndFieldAndBuildsNothing) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"name": "L", "children": [{"name": "P", "components": [{"type": "Nope"}]}]})",
       "Test/Level: node 'P': unknown component type 'Nope'"},
      {R"({"name": "L", "components": [{"type": "Marker", "sped": 1}]})",
       "Test/Level: node '(root)': component Marker: unknown field 'sped'"},
      {R"({"name": "L", "components": [{"type": "Marker", "count": "three"}]})",
       "component Marker: field 'count': expected an integer, got a string"},
      {R"({"name": "L", "components": [{"type": "Marker", "target": "Part9/Slot"}]})",
       "component Marker: field 'target': reference 'Part9/Slot' does not resolve"},
      {R"({"name": "L", "children": [{"name": "A"}], "components": [{"type": "Marker", "partner": "A"}]})",
       "reference 'A' has no Marker component"},
      {R"({"name": "L", "components": [{"type": "Marker", "speed": -1}]})",
       "speed must not be negative"},
      {R"({"name": "L", "position": [0, 1]})", "field 'position': expected [x, y, z]"},
      {R"({"name": "L", "colour": 1})", "unknown field 'colour'"},
      {R"({"name": "L", "children": [{"active": true}]})", "missing field 'name'"},
      {R"({"name": "L",)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    Engine engine;
    Result<SceneObject*> made = Build(engine, c.json);
    ASSERT_FALSE(made) << c.json;
    EXPECT_NE(made.error().find(c.message), std::string::npos) << made.error();
    EXPECT_EQ(engine.ObjectCount(), 0u) << c.json;
  }
}

TEST(Resources, RefusesUnsafeNamesBeforeTouchingFiles) {
  for (const char* name :
       {"../secret", "Level/../../etc/passwd", "/etc/passwd", "Level\\x", "", "Level//x", "./x"}) {
    EXPECT_FALSE(Resources::CheckName(name)) << name;
  }
  EXPECT_TRUE(Resources::CheckName("Level/Level1_1"));
  Engine engine({.content_root = "/nonexistent"});
  Result<SceneObject*> made = engine.Instantiate("../Level");
  ASSERT_FALSE(made);
  EXPECT_NE(made.error().find("refused"), std::string::npos);
  Result<SceneObject*> missing = engine.Instantiate("Level/Missing");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("not found"), std::string::npos);
}

TEST(Resources, ReleasedTemplatesAreReadAgainAndKeptOnesStay) {
  testing_support::TempDir dir;
  const auto node = [](const char* name) { return std::string(R"({"name": ")") + name + "\"}"; };
  testing_support::WriteFile(dir.path() / "Level" / "A.json", node("A"));
  testing_support::WriteFile(dir.path() / "Level" / "B.json", node("B"));
  testing_support::WriteFile(dir.path() / "Skin" / "C.json", node("C"));
  Resources resources(dir.path());
  for (const char* name : {"Level/A", "Level/B", "Skin/C"})
    ASSERT_TRUE(resources.LoadTemplate(name));
  const TemplateNode* kept = *resources.LoadTemplate("Level/B");
  EXPECT_EQ(resources.ReleaseTemplates("Level/", {"Level/B"}), 1u);
  EXPECT_EQ(resources.CachedTemplateCount(), 2u);  // Level/B and the skin, another folder
  EXPECT_EQ(*resources.LoadTemplate("Level/B"), kept);
  testing_support::WriteFile(dir.path() / "Level" / "A.json", node("A2"));
  EXPECT_EQ((*resources.LoadTemplate("Level/A"))->name, "A2");  // read from the file again
  EXPECT_EQ(resources.ReleaseTemplates("Lev", {}), 0u);         // a folder, not a prefix
}

TEST(Resources, TemplatesNotLoadedForTwoRoundsLeaveTheCache) {
  testing_support::TempDir dir;
  for (const char* name : {"ui/Screen", "Skin/Used", "Skin/Once", "Level/Next"})
    testing_support::WriteFile(dir.path() / (std::string(name) + ".json"), R"({"name": "N"})");
  Resources resources(dir.path());
  for (const char* name : {"ui/Screen", "Skin/Used", "Skin/Once", "Level/Next"})
    ASSERT_TRUE(resources.LoadTemplate(name));
  EXPECT_EQ(resources.ReleaseIdleTemplates({"Level/Next"}), 0u);  // all loaded this round
  ASSERT_TRUE(resources.LoadTemplate("Skin/Used"));
  ASSERT_TRUE(resources.LoadTemplate("Skin/Once"));
  EXPECT_EQ(resources.ReleaseIdleTemplates({"Level/Next"}), 0u);  // the screen: the round before
  ASSERT_TRUE(resources.LoadTemplate("Skin/Used"));
  EXPECT_EQ(resources.ReleaseIdleTemplates({"Level/Next"}), 1u);
  EXPECT_EQ(resources.CachedTemplateNames(),
            (std::vector<std::string>{"Level/Next", "Skin/Once", "Skin/Used"}));
  ASSERT_TRUE(resources.LoadTemplate("Skin/Used"));
  EXPECT_EQ(resources.ReleaseIdleTemplates({"Level/Next"}), 1u);
  EXPECT_EQ(resources.CachedTemplateNames(), (std::vector<std::string>{"Level/Next", "Skin/Used"}));
  ASSERT_TRUE(resources.LoadTemplate("ui/Screen"));  // read again
  EXPECT_EQ(resources.CachedTemplateCount(), 3u);
}

// Waits for a template read ahead, as the seconds of a level being played would.
void WaitUntilReady(const Resources& resources, std::string_view name) {
  for (int i = 0; i < 5000 && !resources.TemplateReady(name); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(resources.TemplateReady(name)) << name;
}

TEST(Resources, ATemplateReadAheadIsTakenFromItsWorkerWithTheErrorsOfAPlainLoad) {
  testing_support::TempDir dir;
  testing_support::WriteFile(
      dir.path() / "Level" / "Next.json",
      R"({"name": "Next", "children": [{"name": "Road", "position": [1, 2, 3],
                                 "components": [{"type": "Thing", "size": 2}]}]})");
  testing_support::WriteFile(dir.path() / "Level" / "Broken.json", R"({"name": )");
  Resources resources(dir.path());
  EXPECT_FALSE(resources.TemplateReady("Level/Next"));
  resources.ReadAhead("Level/Next");
  WaitUntilReady(resources, "Level/Next");
  EXPECT_EQ(resources.CachedTemplateCount(), 0u);  // parsed, not yet taken
  // The file is gone: the load takes what the worker read.
  std::filesystem::remove(dir.path() / "Level" / "Next.json");
  Result<const TemplateNode*> next = resources.LoadTemplate("Level/Next");
  ASSERT_TRUE(next) << next.error();
  ASSERT_EQ((*next)->children.size(), 1u);
  EXPECT_EQ((*next)->children[0].position, Vector3(1, 2, 3));
  ASSERT_EQ((*next)->children[0].components.size(), 1u);
  EXPECT_EQ((*next)->children[0].components[0].type, "Thing");
  EXPECT_EQ(*resources.LoadTemplate("Level/Next"), *next);  // cached from then on
  resources.ReadAhead("Level/Next");                        // cached: no second read
  EXPECT_EQ(*resources.LoadTemplate("Level/Next"), *next);

  // A broken or missing file fails its load with the message a plain load gives.
  for (const char* name : {"Level/Broken", "Level/Missing"}) {
    Resources plain(dir.path());
    Result<const TemplateNode*> expected = plain.LoadTemplate(name);
    ASSERT_FALSE(expected) << name;
    resources.ReadAhead(name);
    WaitUntilReady(resources, name);
    Result<const TemplateNode*> got = resources.LoadTemplate(name);
    ASSERT_FALSE(got) << name;
    EXPECT_EQ(got.error(), expected.error());
  }
  resources.ReadAhead("../Level");  // refused here; its load says why
  EXPECT_FALSE(resources.TemplateReady("../Level"));
  EXPECT_NE(resources.LoadTemplate("../Level").error().find("refused"), std::string::npos);
}

TEST(Resources, AReleasedReadAheadIsReadFromTheFileAgain) {
  testing_support::TempDir dir;
  const auto node = [](const char* name) { return std::string(R"({"name": ")") + name + "\"}"; };
  testing_support::WriteFile(dir.path() / "Level" / "A.json", node("A"));
  testing_support::WriteFile(dir.path() / "Level" / "B.json", node("B"));
  Resources resources(dir.path());
  resources.ReadAhead("Level/B");
  WaitUntilReady(resources, "Level/B");
  resources.ReadAhead("Level/A");
  // Released (its worker may still run, and is not waited for): the name is forgotten.
  EXPECT_EQ(resources.ReleaseTemplates("Level/", {"Level/B"}), 0u);
  EXPECT_FALSE(resources.TemplateReady("Level/A"));
  testing_support::WriteFile(dir.path() / "Level" / "A.json", node("A2"));
  testing_support::WriteFile(dir.path() / "Level" / "B.json", node("B2"));
  EXPECT_EQ((*resources.LoadTemplate("Level/A"))->name, "A2");
  EXPECT_EQ((*resources.LoadTemplate("Level/B"))->name, "B");  // kept: the copy read ahead
}

}  // namespace
