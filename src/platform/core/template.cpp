/*
 * Converts JSON field values to C++ values and builds a live object tree from a template node. The
 * readers return an empty string on success and an error text otherwise, and callers prefix that
 * text with where it happened. BuildNode walks the nodes depth first, looks component types up in
 * the registry and runs their field readers, which may defer references. Build then resolves the
 * deferred references against the finished tree, lets the components check their fields, and
 * destroys the copy if a stage failed.
 */
#include "platform/core/template.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"

namespace platform {
namespace detail {

using nlohmann::json;

std::string ReadBool(const json& value, bool& out) {
  if (!value.is_boolean()) return "expected a boolean, got " + DescribeJson(value);
  out = value.get<bool>();
  return {};
}

std::string ReadString(const json& value, std::string& out) {
  if (!value.is_string()) return "expected a string, got " + DescribeJson(value);
  out = value.get<std::string>();
  return {};
}

bool IsNull(const json& value) {
  return value.is_null();
}

std::string ReadArraySize(const json& value, std::size_t& size) {
  if (!value.is_array()) return "expected an array, got " + DescribeJson(value);
  size = value.size();
  return {};
}

const json& ArrayEntry(const json& value, std::size_t index) {
  return value[index];
}

// JSON numbers are held as separate signed, unsigned and floating types, so the default case names
// them together.
std::string DescribeJson(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// The value is read as a double first, so that 1e39, finite there but above the float limit of
// about 3.4e38, is reported instead of being cast.
std::string ReadNumber(const json& value, float& out) {
  double wide = 0;
  std::string error = ReadNumber(value, wide);
  if (!error.empty()) return error;
  if (std::abs(wide) > std::numeric_limits<float>::max()) return "number out of range";
  out = static_cast<float>(wide);
  return {};
}

std::string ReadNumber(const json& value, double& out) {
  if (!value.is_number()) return "expected a number, got " + DescribeJson(value);
  out = value.get<double>();
  // out is already written when this check fails, so callers must look at the returned text before
  // using it.
  if (!std::isfinite(out)) return "expected a finite number";
  return {};
}

std::string ReadInteger(const json& value, int& out) {
  // A number written with a fraction, even 5.0, is held as floating point and fails here.
  if (!value.is_number_integer()) return "expected an integer, got " + DescribeJson(value);
  const auto wide = value.get<long long>();
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
    return "integer out of range";
  out = static_cast<int>(wide);
  return {};
}

// out must have room for count floats. Entries before a bad one are already stored when the error
// returns.
std::string ReadFloats(const json& value, float* out, int count) {
  if (!value.is_array() || static_cast<int>(value.size()) != count)
    return "expected an array of " + std::to_string(count) + " numbers, got " + DescribeJson(value);
  for (int i = 0; i < count; ++i) {
    std::string error = ReadNumber(value[i], out[i]);
    if (!error.empty()) return error;
  }
  return {};
}

std::string ReadColor(const json& value, Color& out) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
      return "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
    float channels[4] = {1, 1, 1, 1};
    // Seven characters give pairs at offsets 1, 3 and 5 and leave alpha at 1; nine add the pair at
    // 7. "#ff8000" becomes 1, 128/255, 0 with alpha 1.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
      char* end = nullptr;
      const std::string pair = text.substr(1 + i * 2, 2);
      const long v = std::strtol(pair.c_str(), &end, 16);
      // strtol stops at the first character it cannot use: for "1g" end is one past the start, not
      // two.
      if (end != pair.c_str() + 2) return "expected hexadecimal digits in colour '" + text + "'";
      channels[i] = static_cast<float>(v) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return {};
  }
  if (!value.is_array() || (value.size() != 3 && value.size() != 4))
    return "expected a colour [r, g, b] or [r, g, b, a], got " + DescribeJson(value);
  // Array channels are taken as written, neither divided by 255 nor limited to 0 to 1. With three
  // entries alpha stays 1.
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < value.size(); ++i) {
    std::string error = ReadNumber(value[i], channels[i]);
    if (!error.empty()) return error;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return {};
}

// A name yields its position in the list, so names must follow the enum's values from 0: for Ease,
// "OutBack" gives 2. With an empty list a string falls through to the integer reader and fails
// there, while an int of whatever value is accepted.
std::string ReadEnum(const json& value, int& out, const std::vector<std::string_view>& names) {
  if (value.is_string() && !names.empty()) {
    const std::string text = value.get<std::string>();
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == text) {
        out = static_cast<int>(i);
        return {};
      }
    std::string known;
    for (auto n : names) known += (known.empty() ? "" : ", ") + std::string(n);
    return "unknown value '" + text + "' (expected one of " + known + ")";
  }
  std::string error = ReadInteger(value, out);
  if (!error.empty()) return error;
  if (!names.empty() && (out < 0 || out >= static_cast<int>(names.size())))
    return "enum index out of range";
  return {};
}

}  // namespace detail

// The pointer refers into fields, so it goes stale if that vector grows. On a repeated name the
// first entry wins.
const FieldEntry* ComponentType::FindField(std::string_view field) const {
  for (const FieldEntry& entry : fields)
    if (entry.name == field) return &entry;
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  // Constructed on the first call, so registrars that run before main can use it whatever order
  // their files are initialised in.
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Register(ComponentType type) {
  // Copied first, because type is moved from in the call below and the message still needs the
  // name.
  const std::string name = type.name;
  // Two types under one name would make templates build whichever registered last.
  if (!types_.emplace(name, std::move(type)).second)
    std::fprintf(stderr,
                 "skidlane: component type name '%s' is registered twice; the first stays\n",
                 name.c_str());
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  // The map's transparent comparator lets a string_view be looked up without building a string.
  auto found = types_.find(name);
  return found == types_.end() ? nullptr : &found->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, type] : types_) names.push_back(name);
  return names;
}

// >> builder

std::string TemplateBuilder::Where(const std::string& path) const {
  return source_ + ": node '" + (path.empty() ? "(root)" : path) + "'";
}

std::string TemplateBuilder::BuildNode(const TemplateNode& node, SceneObject* parent,
                                       const std::string& path, SceneObject*& made) {
  SceneObject& object = engine_.NewObject(node.name);
  // Handed out before anything can fail, so that Build can destroy a half-built tree.
  made = &object;
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
  }
  object.active_self_ = node.active;
  Transform& transform = object.GetTransform();
  transform.SetLocalPosition(node.position);
  transform.SetLocalEuler(node.rotation);
  transform.SetLocalScale(node.scale);

  for (const TemplateComponent& declared : node.components) {
    const ComponentType* type = ComponentRegistry::Global().Find(declared.type);
    if (!type) return Where(path) + ": unknown component type '" + declared.type + "'";
    Component& component = object.AddComponent(type->make());
    for (const auto& [key, value] : declared.fields->items()) {
      // The type key sits among the fields in the JSON but selects the component itself.
      if (key == "type") continue;
      const FieldEntry* field = type->FindField(key);
      if (!field)
        return Where(path) + ": component " + declared.type + ": unknown field '" + key + "'";
      // References deferred by this read land from this index on. With 3 already pending, a field
      // holding an array of two paths adds entries 3 and 4, and just those two are wrapped below.
      const std::size_t before = resolver_.Pending().size();
      std::string error = field->read(component, value, resolver_);
      if (!error.empty())
        return Where(path) + ": component " + declared.type + ": field '" + key + "': " + error;
      // Name the field in reference errors found later.
      auto& pending = resolver_.Pending();
      for (std::size_t i = before; i < pending.size(); ++i) {
        // The old function moves into the new one, which then takes its slot. The strings are
        // captured by value because the call comes later from Build, when path and key are out of
        // scope.
        pending[i] = [inner = std::move(pending[i]), where = Where(path), type_name = declared.type,
                      field_name = key](SceneObject& root) -> std::string {
          std::string inner_error = inner(root);
          return inner_error.empty() ? inner_error
                                     : where + ": component " + type_name + ": field '" +
                                           field_name + "': " + inner_error;
        };
      }
    }
    built_.emplace_back(&component, path);
  }
  for (const TemplateNode& child : node.children) {
    SceneObject* child_made = nullptr;
    // The root's own name stays out of the path, so a grandchild reads "Part0/Slot1", the same
    // form that references use.
    std::string error =
        BuildNode(child, &object, path.empty() ? child.name : path + "/" + child.name, child_made);
    if (!error.empty()) return error;
  }
  return {};
}

// The pending references and built_ are not emptied afterwards, so each Build needs a fresh
// TemplateBuilder.
Result<SceneObject*> TemplateBuilder::Build(const TemplateNode& node) {
  SceneObject* root = nullptr;
  std::string error = BuildNode(node, nullptr, "", root);
  if (error.empty()) {
    // Waiting until the whole tree exists lets a reference name a node declared after its own.
    for (auto& resolve : resolver_.Pending()) {
      error = resolve(*root);
      if (!error.empty()) break;
    }
  }
  if (error.empty()) {
    // Comes after the references are resolved, so CheckFields sees them set.
    for (const auto& [component, path] : built_) {
      std::string problem = component->CheckFields();
      if (!problem.empty()) {
        error = Where(path) + ": component " + component->TypeName() + ": " + problem;
        break;
      }
    }
  }
  if (!error.empty()) {
    // Nothing ran on the copy yet: no hook, no physics body. Drop it whole.
    if (root) engine_.DestroyNow(*root);
    return Error{error};
  }
  return root;
}

}  // namespace platform
