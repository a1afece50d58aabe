#include "game/services/ab_test_utils.h"

#include "platform/core/template.h"
#include "platform/services/services.h"

namespace skidlane {

SKIDLANE_COMPONENT(ABTestUtils);

void ABTestUtils::OnFirstFrame() {
  PersistentSingleton<ABTestUtils>::OnFirstFrame();
  // A duplicate is on its way out and must not draw a second time.
  if (Instance() != this) return;
  platform::SettingsStore& store = platform::Services::Of(GetEngine()).GetStore();
  if (const std::optional<int> stored = store.GetInt("variant_name")) {
    _variant = static_cast<Variant>(*stored);
    return;
  }
  // C is never drawn.
  const int drawn = GetEngine().GetRandom().Range(0, 2);
  _variant = drawn == 0 ? Variant::A : Variant::B;
  store.SetInt("variant_name", drawn);
  // The one place that asks the store to write through at once.
  store.Flush();
}

}  // namespace skidlane
