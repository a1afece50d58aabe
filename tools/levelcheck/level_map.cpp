/*
 * Draws a solved level from above into a PNG. The level's template is loaded again and flattened
 * by Walk into a map from node path to world pose, which the later steps use to resolve references
 * between nodes. Mesh footprints set the picture's bounds and are painted first; slots, obstacle
 * routes, shots and the title bar follow, so later layers cover earlier ones. Shot paths are
 * stored relative to their level part, so the part poses must be collected before the shots are
 * drawn.
 */
#include "level_map.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "canvas.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/template.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_shape.h"

namespace levelcheck {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::Quaternion;
using platform::TemplateNode;
using platform::Vector3;
using skidlane::LevelSolution;
using skidlane::ShotEnd;
using skidlane::ShotOutcome;
using skidlane::StageSolution;

namespace {

// Sets the bitmap's size as well as its detail: doubling it doubles both sides of the map and
// quadruples its pixels. Line widths and text scales are given in pixels and don't follow it.
constexpr float kPixelsPerUnit = 10;
// Height of the strip above the map. px adds it to every y, and the strip is painted after the
// map, so it covers anything that reaches beyond the top edge.
constexpr int kTitleHeight = 44;

// A node's transform in level space. Apply scales first, then rotates, then moves; Child chains a
// local transform onto it. With a parent at x = 10, scale 2 and no rotation, a child at local x =
// 1 lands at 10 + 2 * 1 = 12. Scales multiply per axis.
struct Pose {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};
  Vector3 Apply(const Vector3& local) const { return position + rotation * (scale * local); }
  Pose Child(const TemplateNode& node) const {
    Pose out;
    out.position = Apply(node.position);
    out.rotation = rotation * platform::EulerToQuaternion(node.rotation);
    out.scale = scale * node.scale;
    return out;
  }
};

// Holds a pointer into the template tree, so the tree must outlive the map of nodes.
struct Placed {
  const TemplateNode* node = nullptr;
  Pose pose;         // the node's own
  Pose parent_pose;  // its parent's, the space of local positions and routes
};

// Returns the first component of that type, or null. The pointer refers to fields held by the
// node, so it must not outlive the node.
const json* FindComponent(const TemplateNode& node, std::string_view type) {
  for (const platform::TemplateComponent& c : node.components)
    if (c.type == type) return c.fields.get();
  return nullptr;
}

// A mesh flattened to the ground: the hull's y is the scene's z, and top keeps the height needed
// to decide which footprint covers which.
struct Footprint {
  std::vector<platform::Vector2> hull;  // scene (x, z)
  float top = 0;
  platform::Color color;
};

// Every active node by path, with its pose.
void Walk(const TemplateNode& node, const std::string& path, const Pose& parent,
          std::map<std::string, Placed>& out) {
  // An inactive node hides its whole subtree, so a reference to anything below it finds nothing
  // later.
  if (!node.active) return;
  Placed placed{&node, parent.Child(node), parent};
  // The root's key is the empty path and its children have bare names, giving keys such as "A/B"
  // without the root's name. Siblings that share a name share a key, and the last one visited
  // stays.
  out[path] = placed;
  for (const TemplateNode& child : node.children)
    Walk(child, path.empty() ? child.name : path + "/" + child.name, placed.pose, out);
}

// Gives nothing for a node without a renderer, with an invisible one, or with a mesh name that
// can't be read. A renderer with no mesh field uses shape 0.
std::optional<Footprint> MeshFootprint(const Placed& placed) {
  const json* renderer = FindComponent(*placed.node, "MeshRenderer");
  if (!renderer || !renderer->value("visible", true)) return std::nullopt;
  int shape = 0;
  if (renderer->contains("mesh")) {
    // An empty message from ReadEnum means that the name was read.
    if (!platform::detail::ReadEnum((*renderer)["mesh"], shape,
                                    platform::EnumNames<platform::MeshShape>::Get())
             .empty())
      return std::nullopt;
  }
  Footprint out;
  // A missing material colour leaves the default Color in place.
  if (renderer->contains("material") && (*renderer)["material"].contains("color"))
    (void)platform::detail::ReadColor((*renderer)["material"]["color"], out.color);
  const platform::MeshData& mesh = platform::BuiltInMesh(static_cast<platform::MeshShape>(shape));
  std::vector<platform::Vector2> points;
  // Starts below any realistic height so that the first vertex replaces it.
  out.top = -1e9f;
  for (const platform::MeshVertex& v : mesh.vertices) {
    const Vector3 world = placed.pose.Apply(v.position);
    points.emplace_back(world.x, world.z);
    out.top = std::max(out.top, world.y);
  }
  // FillConvex needs a convex outline in order, and the projected vertices are neither. A shape
  // with a hollow is therefore drawn filled in.
  out.hull = ConvexHull(std::move(points));
  return out;
}

std::string ReadPathField(const json& fields, const char* key) {
  return fields.contains(key) && fields[key].is_string() ? fields[key].get<std::string>()
                                                         : std::string();
}

// Anything but a three-element array gives the zero vector, and a non-numeric element counts as 0.
Vector3 ReadVector(const json& value) {
  Vector3 v{0};
  if (value.is_array() && value.size() == 3)
    for (int i = 0; i < 3; ++i) v[i] = value[i].is_number() ? value[i].get<float>() : 0;
  return v;
}

}  // namespace

platform::Status WriteLevelMap(const skidlane::LevelSolveRequest& request,
                               const LevelSolution& solution, const fs::path& png) {
  // A content root in the request wins; the search runs when none is given.
  const fs::path root =
      request.content_root.empty() ? platform::FindContentRoot() : request.content_root;
  platform::Resources resources(root);
  TemplateNode from_file;
  const TemplateNode* level = nullptr;
  if (!request.level_file.empty()) {
    std::ifstream in(request.level_file);
    std::stringstream text;
    text << in.rdbuf();
    platform::Result<TemplateNode> parsed =
        platform::Resources::ParseTemplate(text.str(), request.level_file.string());
    if (!parsed) return platform::Error{parsed.error()};
    // The tree moves into a local of the whole function because level, and later nodes, point into
    // it.
    from_file = std::move(*parsed);
    level = &from_file;
  } else {
    platform::Result<const TemplateNode*> loaded =
        resources.LoadTemplate("Level/" + request.level_name);
    if (!loaded) return platform::Error{loaded.error()};
    level = *loaded;
  }

  std::map<std::string, Placed> nodes;
  Walk(*level, "", Pose{}, nodes);

  std::vector<Footprint> footprints;
  // The map shows at least this area, even for a level with few meshes. On its own it gives 24 *
  // 10 + 1 = 241 pixels across and 58 * 10 + 1 + 44 = 625 down.
  float x_lo = -12, x_hi = 12, z_lo = -8, z_hi = 50;
  for (const auto& [path, placed] : nodes) {
    if (std::optional<Footprint> f = MeshFootprint(placed)) {
      for (const platform::Vector2& p : f->hull) {
        x_lo = std::min(x_lo, p.x);
        x_hi = std::max(x_hi, p.x);
        z_lo = std::min(z_lo, p.y);
        z_hi = std::max(z_hi, p.y);
      }
      footprints.push_back(std::move(*f));
    }
  }
  // Caps the bitmap at 601 x 6445 pixels however far a mesh reaches; what lies beyond is cropped.
  x_lo = std::max(x_lo, -30.0f);
  x_hi = std::min(x_hi, 30.0f);
  z_lo = std::max(z_lo, -40.0f);
  z_hi = std::min(z_hi, 600.0f);
  const int width = static_cast<int>((x_hi - x_lo) * kPixelsPerUnit) + 1;
  const int height = static_cast<int>((z_hi - z_lo) * kPixelsPerUnit) + 1 + kTitleHeight;
  Canvas canvas(width, height, {0.16f, 0.17f, 0.19f});
  // Flips z, since pixels count downwards: z_hi lands just under the title strip. With the
  // starting bounds, scene (0, 0) becomes pixel (120, 544).
  const auto px = [&](float x, float z) {
    return platform::Vector2((x - x_lo) * kPixelsPerUnit,
                             (z_hi - z) * kPixelsPerUnit + kTitleHeight);
  };
  const auto px3 = [&](const Vector3& v) { return px(v.x, v.z); };

  // Lower meshes are painted first, so a road doesn't hide what stands on it. The stable sort
  // keeps meshes of equal height in path order, which makes the picture repeatable.
  std::stable_sort(footprints.begin(), footprints.end(),
                   [](const Footprint& a, const Footprint& b) { return a.top < b.top; });
  for (const Footprint& f : footprints) {
    std::vector<platform::Vector2> hull;
    for (const platform::Vector2& p : f.hull) hull.push_back(px(p.x, p.y));
    canvas.FillConvex(hull, f.color);
  }

  // >> the parts: slots and car start points
  const platform::Color white{1, 1, 1, 0.9f};
  // Indexed by StageSolution::part when the shots are drawn, so the order of levelParts matters.
  std::vector<Pose> part_poses;
  if (const json* script = FindComponent(*level, "LevelScript");
      script && script->contains("levelParts")) {
    for (const json& entry : (*script)["levelParts"]) {
      auto found = entry.is_string() ? nodes.find(entry.get<std::string>()) : nodes.end();
      if (found == nodes.end()) continue;
      const Placed& part = found->second;
      part_poses.push_back(part.pose);
      const json* fields = FindComponent(*part.node, "LevelPart");
      const bool two = fields && fields->value("isDoublePlayer", false);
      const int index = static_cast<int>(part_poses.size()) - 1;
      // A double part starts two cars, 2.5 units to either side of its centre; a single part
      // starts one in the middle.
      for (float x : two ? std::vector<float>{-2.5f, 2.5f} : std::vector<float>{0}) {
        const Vector3 c = part.pose.Apply({x, 0, 0});
        // The start mark is 1.8 x 3.6 units, or 18 x 36 pixels. Its centre follows the part's
        // pose, but the rectangle stays upright on the map when the part is turned.
        const platform::Vector2 a = px(c.x - 0.9f, c.z - 1.8f), b = px(c.x + 0.9f, c.z + 1.8f);
        canvas.FillConvex({a, {b.x, a.y}, b, {a.x, b.y}}, {1, 1, 1, 0.55f});
      }
      canvas.Text(px3(part.pose.Apply({-10.5f, 0, -5.5f})), fmt::format("P{}", index), 2, white);
      if (fields && fields->contains("parkingScripts")) {
        int slot = 0;
        for (const json& s : (*fields)["parkingScripts"]) {
          auto at = s.is_string() ? nodes.find(s.get<std::string>()) : nodes.end();
          if (at != nodes.end()) {
            const platform::Vector2 c = px3(at->second.pose.position);
            canvas.Ring(c, 3 * kPixelsPerUnit, 2, white);
            canvas.Text(c + platform::Vector2(3.2f * kPixelsPerUnit, -7), std::to_string(slot), 2,
                        white);
          }
          // Counts entries whose node wasn't found too, so the printed number stays the position
          // in parkingScripts.
          ++slot;
        }
      }
    }
  }

  // >> moving obstacles' routes
  for (const auto& [path, placed] : nodes) {
    const TemplateNode& node = *placed.node;
    const auto marker = [&](const json& fields, const char* key) -> std::optional<Vector3> {
      auto found = nodes.find(ReadPathField(fields, key));
      // Paths are looked up from the level's root, not relative to the node that names them.
      if (found == nodes.end()) return std::nullopt;
      return found->second.pose.position;
    };
    for (const char* kind : {"InteractMoveCar", "IntractTrainScript"}) {
      const json* fields = FindComponent(node, kind);
      if (!fields) continue;
      std::optional<Vector3> a = marker(*fields, "startPos"), b = marker(*fields, "endPos");
      if (!a || !b) continue;
      const platform::Color color = std::string_view(kind) == "InteractMoveCar"
                                        ? platform::Color{1, 0.85f, 0.2f, 0.9f}
                                        : platform::Color{1, 0.5f, 0.15f, 0.9f};
      canvas.DashedLine(px3(*a), px3(*b), 2, 8, color);
      // The small offset keeps normalize from dividing zero by zero when both markers fall on the
      // same pixel.
      const platform::Vector2 end = px3(*b),
                              dir = glm::normalize(px3(*b) - px3(*a) + platform::Vector2(1e-4f));
      const platform::Vector2 side(-dir.y, dir.x);
      // An arrowhead 14 pixels long and 14 wide, with its tip on the end marker.
      canvas.FillConvex({end, end - dir * 14.0f + side * 7.0f, end - dir * 14.0f - side * 7.0f},
                        color);
    }
    if (const json* fields = FindComponent(node, "IntractCubeMoveScript");
        fields && fields->contains("path")) {
      std::vector<platform::Vector2> route;
      // Route points are local positions, so they go through the parent's pose; the node's own
      // pose would apply its offset twice. The loop is drawn closed.
      for (const json& p : (*fields)["path"])
        route.push_back(px3(placed.parent_pose.Apply(ReadVector(p))));
      canvas.Polyline(route, 2, {0.3f, 0.9f, 1, 0.9f}, true);
    }
    if (const json* fields = FindComponent(node, "InteractDriftCar")) {
      auto pivot = nodes.find(ReadPathField(*fields, "driftPoint"));
      if (pivot != nodes.end()) {
        const Vector3 c = pivot->second.pose.position;
        // The radius is the flat distance to the pivot, with the height difference left out, as
        // the map shows x and z.
        const float r = glm::length(
            platform::Vector2(placed.pose.position.x - c.x, placed.pose.position.z - c.z));
        canvas.Ring(px3(c), r * kPixelsPerUnit, 2, {1, 0.35f, 0.9f, 0.9f});
      }
    }
    if (FindComponent(node, "PickUpObjectScript")) {
      canvas.Disc(px3(placed.pose.position), 0.7f * kPixelsPerUnit, {1, 0.8f, 0.15f, 0.95f});
      canvas.Ring(px3(placed.pose.position), 0.7f * kPixelsPerUnit, 1.5f, {0.6f, 0.4f, 0.05f, 1});
    }
    if (FindComponent(node, "HumanScript")) {
      if (const json* animator = FindComponent(node, "Animator");
          animator && animator->contains("states")) {
        for (const json& state : (*animator)["states"]) {
          for (const json& track : state.value("tracks", json::array())) {
            // Follows only position tracks without a target, whose keys are in the parent's space
            // like the node's own position.
            if (track.value("target", "") != "" || track.value("property", "") != "position")
              continue;
            std::vector<platform::Vector2> route;
            for (const json& key : track.value("keys", json::array()))
              if (key.is_array() && key.size() == 2)
                route.push_back(px3(placed.parent_pose.Apply(ReadVector(key[1]))));
            canvas.Polyline(route, 2, {0.7f, 1, 0.4f, 0.9f});
          }
        }
      }
    }
  }

  // >> shots
  const auto part_pose = [&](int part) {
    // A part number past the end falls back to the identity pose, which draws its path in level
    // coordinates.
    return part < static_cast<int>(part_poses.size()) ? part_poses[part] : Pose{};
  };
  for (const StageSolution& stage : solution.stages) {
    const Pose pose = part_pose(stage.part);
    // Path points lie in the part's own plane, with their y as the part's z.
    const auto path_px = [&](const ShotOutcome& o) {
      std::vector<platform::Vector2> out;
      for (const platform::Vector2& p : o.path) out.push_back(px3(pose.Apply({p.x, 0, p.y})));
      return out;
    };
    // One flag per outcome, stored moment by moment: with 91 positions, moment 2 and aim 5 are at
    // 2 * 91 + 5 = 187. Windows narrower than the margin set no flags, and both ends of a window
    // are included.
    std::vector<bool> in_window(stage.outcomes.size(), false);
    for (const skidlane::AimWindow& w : stage.windows)
      if (w.Width() >= request.options.margin)
        for (int aim = w.first; aim <= w.last; ++aim)
          in_window[w.moment * stage.positions + aim] = true;
    for (std::size_t i = 0; i < stage.outcomes.size(); ++i) {
      const ShotOutcome& o = stage.outcomes[i];
      // Without this check, taking the last point of an empty path below would be undefined.
      if (o.path.empty()) continue;
      if (o.end == ShotEnd::kParked) {
        // Parked shots in a wide enough window are green, other parked shots yellow. The low alpha
        // lets overlapping paths build up into brighter bands.
        canvas.Polyline(path_px(o), 1.5f,
                        in_window[i] ? platform::Color{0.3f, 1, 0.45f, 0.28f}
                                     : platform::Color{0.9f, 1, 0.3f, 0.25f});
      } else {
        // A miss is marked where it ended, since drawing every missed path would bury the parked
        // ones.
        canvas.Disc(path_px(o).back(), 2.2f, {1, 0.25f, 0.2f, 0.55f});
      }
    }
    // Comes after the stage's other shots so that the chosen path lies on top of them.
    if (stage.chosen) {
      const ShotOutcome& o = stage.At(stage.chosen->moment, stage.chosen->aim);
      if (!o.path.empty()) canvas.Polyline(path_px(o), 3.5f, {0.2f, 1, 0.35f, 1});
    }
  }

  // >> title
  canvas.FillConvex({{0, 0},
                     {static_cast<float>(width), 0},
                     {static_cast<float>(width), kTitleHeight},
                     {0, kTitleHeight}},
                    {0.08f, 0.08f, 0.1f, 1});
  // Broken is tested first, so it takes precedence over the winnable verdict.
  const std::string verdict = solution.broken       ? "BROKEN"
                              : solution.Winnable() ? "WINNABLE"
                                                    : "NOT WINNABLE";
  canvas.Text({8, 8}, solution.name, 2, {1, 1, 1, 1});
  canvas.Text(
      {8, 26}, verdict, 2,
      solution.Winnable() ? platform::Color{0.4f, 1, 0.5f, 1} : platform::Color{1, 0.4f, 0.35f, 1});

  // stb's PNG writer keeps a process-wide setting; one map at a time.
  static std::mutex writing;
  std::lock_guard lock(writing);
  // The lock is held until WritePng has returned, because the result is built before the locals
  // are destroyed.
  return platform::WritePng(png, canvas.Image());
}

}  // namespace levelcheck
