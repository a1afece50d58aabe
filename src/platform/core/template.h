// Component types that templates can declare, their fields, and the builder that copies a
// template into the scene.
//
// A component type registers once, in its .cpp, and describes its fields:
//   class Rigidbody : public Component {
//    public:
//     static void Fields(FieldSet<Rigidbody>& f) { f.Field("mass", &Rigidbody::mass); }
//     float mass = 1;
//   };
//   SKIDLANE_COMPONENT(Rigidbody);
// and a template declares it: {"name": "Car", "components": [{"type": "Rigidbody", "mass": 5}]}.
//
// Field values: bool, int, float, string, [x, y(, z(, w))] vectors, colours ([r, g, b(, a)] or
// "#rrggbb(aa)"), enums (index or name), arrays of these, and references to objects of the same
// template by path from the template root ("Part0/Slot1"); a reference to a component type
// resolves to that component on the object. An empty path leaves the reference unset.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/resources.h"
#include "platform/core/result.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/core/type_name.h"

namespace platform {

class Engine;

// Names of an enum's values in order, for templates that spell them: specialise
//   template <> struct EnumNames<Ease> { static std::vector<std::string_view> Get(); };
template <class E>
struct EnumNames {
  static std::vector<std::string_view> Get() { return {}; }
};

template <>
struct EnumNames<Ease> {
  static std::vector<std::string_view> Get() {
    return {"OutQuad", "Linear",  "OutBack",   "OutBounce",
            "OutSine", "OutCirc", "InOutQuad", "InQuad"};
  }
};

// Reads references after the whole copy exists.
class ReferenceResolver {
 public:
  using Resolve = std::function<std::string(SceneObject& root)>;
  void Defer(Resolve resolve) { pending_.push_back(std::move(resolve)); }
  std::vector<Resolve>& Pending() { return pending_; }

 private:
  std::vector<Resolve> pending_;
};

// A value type of another module reads itself from a template: specialise
//   template <> struct FieldReader<Sprite> {
//     static std::string Read(const nlohmann::json& value, Sprite& out, ReferenceResolver& r);
//   };
// returning an error text or "". Such types also work inside arrays.
template <class V>
struct FieldReader {};

namespace detail {

template <class V>
struct IsVector : std::false_type {};
template <class V, class A>
struct IsVector<std::vector<V, A>> : std::true_type {};

std::string DescribeJson(const nlohmann::json& value);
std::string ReadNumber(const nlohmann::json& value, float& out);
std::string ReadNumber(const nlohmann::json& value, double& out);
std::string ReadInteger(const nlohmann::json& value, int& out);
std::string ReadFloats(const nlohmann::json& value, float* out, int count);
std::string ReadColor(const nlohmann::json& value, Color& out);
std::string ReadEnum(const nlohmann::json& value, int& out,
                     const std::vector<std::string_view>& names);
// The few questions the generic reader asks of a value, answered in template.cpp so that this
// header needs only the JSON forward declarations.
std::string ReadBool(const nlohmann::json& value, bool& out);
std::string ReadString(const nlohmann::json& value, std::string& out);
bool IsNull(const nlohmann::json& value);
// "" and the entry count for an array, else the error.
std::string ReadArraySize(const nlohmann::json& value, std::size_t& size);
const nlohmann::json& ArrayEntry(const nlohmann::json& value, std::size_t index);

template <class V>
std::string ReadValue(const nlohmann::json& value, V& out, ReferenceResolver& resolver) {
  if constexpr (requires { FieldReader<V>::Read(value, out, resolver); }) {
    return FieldReader<V>::Read(value, out, resolver);
  } else if constexpr (std::is_same_v<V, bool>) {
    return ReadBool(value, out);
  } else if constexpr (std::is_same_v<V, int>) {
    return ReadInteger(value, out);
  } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
    return ReadNumber(value, out);
  } else if constexpr (std::is_same_v<V, std::string>) {
    return ReadString(value, out);
  } else if constexpr (std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> ||
                       std::is_same_v<V, Vector4>) {
    return ReadFloats(value, &out[0], V::length());
  } else if constexpr (std::is_same_v<V, Color>) {
    return ReadColor(value, out);
  } else if constexpr (std::is_enum_v<V>) {
    int index = 0;
    std::string error = ReadEnum(value, index, EnumNames<V>::Get());
    if (error.empty()) out = static_cast<V>(index);
    return error;
  } else if constexpr (IsVector<V>::value) {
    std::size_t size = 0;
    if (std::string error = ReadArraySize(value, size); !error.empty()) return error;
    out.clear();
    out.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
      std::string error = ReadValue(ArrayEntry(value, i), out[i], resolver);
      if (!error.empty()) return "entry " + std::to_string(i) + ": " + error;
    }
    return {};
  } else if constexpr (std::is_pointer_v<V>) {
    using Pointee = std::remove_pointer_t<V>;
    static_assert(std::is_same_v<Pointee, SceneObject> || std::is_base_of_v<Component, Pointee>,
                  "reference fields point at a SceneObject or a Component type");
    out = nullptr;
    if (IsNull(value)) return {};
    std::string path;
    if (std::string error = ReadString(value, path); !error.empty())
      return "expected an object path, got " + DescribeJson(value);
    if (path.empty()) return {};
    V* slot = &out;
    resolver.Defer([slot, path](SceneObject& root) -> std::string {
      SceneObject* found = root.Find(path);
      if (!found) return "reference '" + path + "' does not resolve";
      if constexpr (std::is_same_v<Pointee, SceneObject>) {
        *slot = found;
      } else {
        *slot = found->GetComponent<Pointee>();
        if (!*slot)
          return "reference '" + path + "' has no " + TypeNameOf<Pointee>() + " component";
      }
      return {};
    });
    return {};
  } else {
    static_assert(sizeof(V) == 0, "this field type cannot be read from a template");
  }
}

}  // namespace detail

struct FieldEntry {
  std::string name;
  std::function<std::string(Component&, const nlohmann::json&, ReferenceResolver&)> read;
};

template <class T>
class FieldSet {
 public:
  explicit FieldSet(std::vector<FieldEntry>& entries) : entries_(entries) {}

  // `member` may belong to a base class of T (a widget's colour on its Graphic base).
  template <class V, class Owner>
  requires std::is_base_of_v<Owner, T> FieldSet& Field(std::string name, V Owner::*member) {
    entries_.push_back({std::move(name), [member](Component& c, const nlohmann::json& value,
                                                  ReferenceResolver& resolver) {
                          return detail::ReadValue(value, static_cast<T&>(c).*member, resolver);
                        }});
    return *this;
  }
  // A field read by the component's own code; returns an error text or "".
  FieldSet& Custom(std::string name, std::function<std::string(T&, const nlohmann::json&)> read) {
    entries_.push_back(
        {std::move(name),
         [read = std::move(read)](Component& c, const nlohmann::json& value, ReferenceResolver&) {
           return read(static_cast<T&>(c), value);
         }});
    return *this;
  }

 private:
  std::vector<FieldEntry>& entries_;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldEntry> fields;
  const FieldEntry* FindField(std::string_view field) const;
};

// Process-wide and filled before main by static registrars; read-only afterwards.
class ComponentRegistry {
 public:
  static ComponentRegistry& Global();
  void Register(ComponentType type);
  const ComponentType* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, ComponentType, std::less<>> types_;
};

template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(const char* name) {
    ComponentType type;
    type.name = name;
    type.make = [] { return std::make_unique<T>(); };
    if constexpr (requires(FieldSet<T> & f) { T::Fields(f); }) {
      FieldSet<T> fields(type.fields);
      T::Fields(fields);
    }
    ComponentRegistry::Global().Register(std::move(type));
  }
};

#define SKIDLANE_COMPONENT(Type) \
  static const ::platform::ComponentRegistrar<Type> skidlane_registrar_##Type(#Type)

// Builds a detached copy of a template; the engine attaches it only when every node,
// field and reference is sound.
class TemplateBuilder {
 public:
  TemplateBuilder(Engine& engine, std::string_view source) : engine_(engine), source_(source) {}
  Result<SceneObject*> Build(const TemplateNode& node);

 private:
  std::string BuildNode(const TemplateNode& node, SceneObject* parent, const std::string& path,
                        SceneObject*& made);
  std::string Where(const std::string& path) const;

  Engine& engine_;
  std::string source_;
  ReferenceResolver resolver_;
  std::vector<std::pair<Component*, std::string>> built_;  // component and its node path
};

}  // namespace platform
