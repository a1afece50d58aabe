// The touch-script parser (--script FILE): any bytes as a script, parsed and, when it parses,
// played into an input at a few times.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/touch_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  platform::Result<platform::TouchScript> script = platform::TouchScript::Parse(text, "fuzz.txt");
  if (!script) return 0;
  platform::Input input;
  for (double seconds : {0.0, 0.5, 1.0, 1e9}) script->Feed(seconds, input);
  return 0;
}
