// Operations of components that layouts bind controls to (a button's click, a toggle's change,
// a scroll view's page change).
//
// A component type makes an operation bindable once, in its .cpp:
//   SKIDLANE_UI_ACTION(LevelComplete, OnNextLevelBtnClick);   // void OnNextLevelBtnClick()
//   SKIDLANE_UI_ACTION(ChestUIScript, OnOpenBtnClick);        // void OnOpenBtnClick(int)
// and a layout binds it by the target object's path from the layout root (absent: the root):
//   "on_click": [{"target": "Chest", "component": "ChestUIScript", "method": "OnOpenBtnClick",
//                 "argument": 2}]
// Operations take nothing, or one int, float, bool or string. The argument is fixed by the
// binding; without one, an operation that takes a value receives the control's own (the
// toggle's state, the page number). Unknown components, operations, paths or argument types
// are load errors that name the layout, node and field.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"

namespace platform::ui {

enum class ActionParameter { kNone, kInt, kFloat, kBool, kString };
using ActionArgument = std::variant<std::monostate, int, float, bool, std::string>;

const char* ParameterName(ActionParameter parameter);
ActionParameter ParameterOf(const ActionArgument& argument);

struct ActionMethod {
  ActionParameter parameter = ActionParameter::kNone;
  std::function<Component*(SceneObject&)> find;  // the component of the type on an object
  std::function<void(Component&, const ActionArgument&)> invoke;
};

// Process-wide and filled before main by static registrars; read-only afterwards.
class ActionRegistry {
 public:
  static ActionRegistry& Global();
  void Register(std::string component, std::string method, ActionMethod entry);
  const ActionMethod* Find(std::string_view component, std::string_view method) const;

 private:
  std::map<std::string, ActionMethod, std::less<>> methods_;  // "Component.Method"
};

template <class T>
struct ActionRegistrar {
  ActionRegistrar(const char* type, const char* method, void (T::*member)()) {
    Add(type, method, ActionParameter::kNone,
        [member](T& t, const ActionArgument&) { (t.*member)(); });
  }
  ActionRegistrar(const char* type, const char* method, void (T::*member)(int)) {
    Add(type, method, ActionParameter::kInt,
        [member](T& t, const ActionArgument& a) { (t.*member)(std::get<int>(a)); });
  }
  ActionRegistrar(const char* type, const char* method, void (T::*member)(float)) {
    Add(type, method, ActionParameter::kFloat,
        [member](T& t, const ActionArgument& a) { (t.*member)(std::get<float>(a)); });
  }
  ActionRegistrar(const char* type, const char* method, void (T::*member)(bool)) {
    Add(type, method, ActionParameter::kBool,
        [member](T& t, const ActionArgument& a) { (t.*member)(std::get<bool>(a)); });
  }
  ActionRegistrar(const char* type, const char* method, void (T::*member)(const std::string&)) {
    Add(type, method, ActionParameter::kString,
        [member](T& t, const ActionArgument& a) { (t.*member)(std::get<std::string>(a)); });
  }

 private:
  static void Add(const char* type, const char* method, ActionParameter parameter,
                  std::function<void(T&, const ActionArgument&)> call) {
    ActionMethod entry;
    entry.parameter = parameter;
    entry.find = [](SceneObject& object) -> Component* { return object.GetComponent<T>(); };
    entry.invoke = [call = std::move(call)](Component& c, const ActionArgument& a) {
      call(static_cast<T&>(c), a);
    };
    ActionRegistry::Global().Register(type, method, std::move(entry));
  }
};

#define SKIDLANE_UI_ACTION(Type, Method)                                                \
  static const ::platform::ui::ActionRegistrar<Type> skidlane_action_##Type##_##Method( \
      #Type, #Method, &Type::Method)

// One binding of a control to an operation, as read from a layout.
struct UiAction {
  std::string target_path;  // from the layout root; empty: the root
  std::string component;
  std::string method;
  ActionArgument argument;  // fixed argument; monostate: none
  const ActionMethod* entry = nullptr;
  Ref<Component> target;

  // Runs the operation; `value` is the control's own value, used when the binding fixes none.
  // A target that has been destroyed is skipped; inactive targets are still called.
  void Invoke(const ActionArgument& value = {}) const;
};

// Checks that every binding can be called with a control value of kind `provided`
// (kNone for a plain click); "" when they all can.
std::string CheckActions(const std::vector<UiAction>& actions, ActionParameter provided);
void InvokeAll(const std::vector<UiAction>& actions, const ActionArgument& value = {});

}  // namespace platform::ui

namespace platform {

template <>
struct FieldReader<ui::UiAction> {
  static std::string Read(const nlohmann::json& value, ui::UiAction& out,
                          ReferenceResolver& resolver);
};

}  // namespace platform
