#pragma once

#include <string>

#include "game/services/persistent_singleton.h"

namespace skidlane {

enum class Variant { A = 0, B = 1, C = 2 };

// Assigns the player once and for good to a test variant, kept under "variant_name".
class ABTestUtils : public PersistentSingleton<ABTestUtils> {
 public:
  Variant variant() const { return _variant; }

  void OnFirstFrame() override;

  std::string variantName;

 private:
  Variant _variant = Variant::A;
};

}  // namespace skidlane
