// Readable type names for components ("GameManager"), without namespaces.
#pragma once

#include <string>
#include <typeinfo>

namespace platform {

// Unqualified class name of a type_info, e.g. "GameManager" for skidlane::GameManager.
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& TypeNameOf() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

}  // namespace platform
