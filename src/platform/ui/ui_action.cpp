/*
 * Connects controls described in a layout to member functions of components. Operations are
 * registered in one table under "Component.Method". Reading a binding finds its operation there,
 * converts a fixed argument to the type the operation takes, and leaves the search for the target
 * object to a deferred callback. CheckActions compares bindings without a fixed argument with the
 * value the control provides, and InvokeAll runs the bindings.
 */
#include "platform/ui/ui_action.h"

#include <nlohmann/json.hpp>

namespace platform::ui {

const char* ParameterName(ActionParameter parameter) {
  switch (parameter) {
    case ActionParameter::kNone:
      return "nothing";
    case ActionParameter::kInt:
      return "an int";
    case ActionParameter::kFloat:
      return "a float";
    case ActionParameter::kBool:
      return "a bool";
    case ActionParameter::kString:
      return "a string";
  }
  return "?";
}

// The numbers are positions in ActionArgument: a variant holding true has index 3 and gives kBool.
// Reordering the variant's types means changing these cases as well.
ActionParameter ParameterOf(const ActionArgument& argument) {
  switch (argument.index()) {
    case 1:
      return ActionParameter::kInt;
    case 2:
      return ActionParameter::kFloat;
    case 3:
      return ActionParameter::kBool;
    case 4:
      return ActionParameter::kString;
    default:
      return ActionParameter::kNone;
  }
}

ActionRegistry& ActionRegistry::Global() {
  // Built on first use, so registrars that run during static initialization find it ready whatever
  // the order of their source files.
  static ActionRegistry registry;
  return registry;
}

void ActionRegistry::Register(std::string component, std::string method, ActionMethod entry) {
  // Registering the same pair again replaces the entry in place.
  methods_.insert_or_assign(component + "." + method, std::move(entry));
}

const ActionMethod* ActionRegistry::Find(std::string_view component,
                                         std::string_view method) const {
  const std::string key = std::string(component) + "." + std::string(method);
  auto found = methods_.find(key);
  // Map nodes do not move when others are added, so the pointer can be kept, as UiAction::entry
  // does.
  return found == methods_.end() ? nullptr : &found->second;
}

void UiAction::Invoke(const ActionArgument& value) const {
  Component* receiver = target.get();
  if (!receiver || !entry || receiver->IsDestroyed()) return;
  // A fixed argument wins over the control's value: with "argument": 2 an int operation receives 2
  // whatever the control sends. It is passed on without a type check, relying on Read to have
  // matched it. A control value of another kind is dropped, since std::get in the registrar would
  // throw on it.
  if (entry->parameter == ActionParameter::kNone)
    entry->invoke(*receiver, {});
  else if (!std::holds_alternative<std::monostate>(argument))
    entry->invoke(*receiver, argument);
  else if (ParameterOf(value) == entry->parameter)
    entry->invoke(*receiver, value);
}

std::string CheckActions(const std::vector<UiAction>& actions, ActionParameter provided) {
  for (const UiAction& action : actions) {
    // An operation that takes nothing, or a binding with its own argument, needs no value from the
    // control.
    if (!action.entry || action.entry->parameter == ActionParameter::kNone) continue;
    if (!std::holds_alternative<std::monostate>(action.argument)) continue;
    // Kinds must match exactly: an int operation on a control that provides a bool is reported.
    // The first mismatch ends the check.
    if (action.entry->parameter != provided)
      return action.component + "." + action.method + " takes " +
             ParameterName(action.entry->parameter) +
             ", and the binding gives no \"argument\" (this control provides " +
             ParameterName(provided) + ")";
  }
  return {};
}

void InvokeAll(const std::vector<UiAction>& actions, const ActionArgument& value) {
  // A handler may replace the control's bindings (a layout rebuilt); call from a copy.
  const std::vector<UiAction> snapshot = actions;
  for (const UiAction& action : snapshot) action.Invoke(value);
}

}  // namespace platform::ui

namespace platform {

using ui::ActionParameter;
using ui::ActionRegistry;
using ui::ParameterName;

std::string FieldReader<ui::UiAction>::Read(const nlohmann::json& value, ui::UiAction& out,
                                            ReferenceResolver& resolver) {
  using nlohmann::json;
  if (!value.is_object())
    return "expected a binding {\"target\", \"component\", \"method\"}, got " +
           detail::DescribeJson(value);
  for (const auto& [key, item] : value.items())
    if (key != "target" && key != "component" && key != "method" && key != "argument")
      return "binding: unknown key '" + key + "'";
  if (value.contains("target")) {
    if (!value["target"].is_string()) return "binding 'target': expected an object path";
    out.target_path = value["target"].get<std::string>();
  }
  if (!value.contains("component") || !value["component"].is_string() ||
      !value.contains("method") || !value["method"].is_string())
    return "binding needs \"component\" and \"method\" strings";
  out.component = value["component"].get<std::string>();
  out.method = value["method"].get<std::string>();
  // Looked up before the argument is read, because the operation's parameter decides which JSON
  // type is accepted.
  out.entry = ActionRegistry::Global().Find(out.component, out.method);
  if (!out.entry) return "no bindable operation " + out.component + "." + out.method;

  // Cleared first, so that an `out` used before does not keep an old argument.
  out.argument = std::monostate{};
  if (value.contains("argument")) {
    const json& argument = value["argument"];
    const ActionParameter wanted = out.entry->parameter;
    const std::string what = out.component + "." + out.method + " takes " + ParameterName(wanted);
    // An int operation refuses 2.0, while a float operation accepts 2. An argument for an
    // operation that takes nothing matches no branch and ends in the error.
    if (wanted == ActionParameter::kInt && argument.is_number_integer()) {
      int number = 0;
      std::string error = detail::ReadInteger(argument, number);
      if (!error.empty()) return "binding 'argument': " + error;
      out.argument = number;
    } else if (wanted == ActionParameter::kFloat && argument.is_number()) {
      float number = 0;
      std::string error = detail::ReadNumber(argument, number);
      if (!error.empty()) return "binding 'argument': " + error;
      out.argument = number;
    } else if (wanted == ActionParameter::kBool && argument.is_boolean()) {
      out.argument = argument.get<bool>();
    } else if (wanted == ActionParameter::kString && argument.is_string()) {
      out.argument = argument.get<std::string>();
    } else {
      return "binding 'argument': " + what + ", got " + detail::DescribeJson(argument);
    }
  }

  // The callback writes through this address, so the binding must stay in place until it has run;
  // a vector that reallocates in between would leave the pointer dangling.
  ui::UiAction* slot = &out;
  resolver.Defer([slot](SceneObject& root) -> std::string {
    SceneObject* object = root.Find(slot->target_path);
    if (!object) return "binding target '" + slot->target_path + "' does not resolve";
    Component* component = slot->entry->find(*object);
    if (!component)
      return "binding target '" + slot->target_path + "' has no " + slot->component + " component";
    slot->target = component;
    return {};
  });
  return {};
}

}  // namespace platform
