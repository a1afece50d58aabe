// The template loader: any bytes as a template file, parsed and, when it parses, instantiated
// (every component's fields read) and destroyed again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::Engine engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::Result<platform::TemplateNode> node =
      platform::Resources::ParseTemplate(text, "fuzz.json");
  if (!node) return 0;
  platform::Result<platform::SceneObject*> made = engine.Instantiate(*node, nullptr, "fuzz.json");
  if (made) engine.Destroy(**made);
  engine.Frame(1.0f / 60);  // runs the destruction
  return 0;
}
