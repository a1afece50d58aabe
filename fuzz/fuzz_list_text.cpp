// The stored list texts ("[0,3,5]"): any bytes as a saved list; a list that parses must write
// back to a text that parses to the same list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/services/progress/application_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using skidlane::ApplicationModel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<std::vector<int>> list = ApplicationModel::ParseListText(text);
  if (!list) return 0;
  if (ApplicationModel::ParseListText(ApplicationModel::ListText(*list)) != list) __builtin_trap();
  return 0;
}
