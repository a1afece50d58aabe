// Render quality: how much the renderer spends per frame, chosen by the player (low, medium,
// high) or by the game as it runs (auto), and kept in the settings store.
//
//   Result<QualityChoice> choice = ParseQuality("auto");
//   QualitySettings settings = SettingsFor(QualityLevel::kLow);   // what the renderer uses
//   QualityGovernor governor(choice->level);   // auto starts low, or where it settled last
//   if (governor.AddFrame(frame_seconds, 1.0 / 60)) renderer.SetQuality(...Level());
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/render/mesh_data.h"

namespace platform {

enum class QualityLevel { kLow = 0, kMedium = 1, kHigh = 2 };

struct QualitySettings {
  float render_scale = 1;      // of the window's pixels, for the 3D scene; widgets stay sharp
  int samples = 4;             // multisampling of the 3D scene; 0: none
  int shadow_map_size = 1024;  // texels a side; 0: no shadows
  float shadow_distance = 1;   // share of the light's own shadow distance
  float particle_share = 1;    // share of each emitter's particles that is drawn
  MeshDetail mesh_detail = MeshDetail::kFull;  // how finely spheres and cylinders are cut
};

QualitySettings SettingsFor(QualityLevel level);

struct QualityChoice {
  bool automatic = true;
  QualityLevel level = QualityLevel::kLow;  // the fixed level, or where auto starts
  bool operator==(const QualityChoice&) const = default;
};

// "low", "medium", "high" or "auto" (which starts low); the stored form of auto also names
// where it starts, "auto:medium". Anything else is an error that lists them.
Result<QualityChoice> ParseQuality(std::string_view text);
std::string QualityName(const QualityChoice& choice);  // "auto" whatever its level
std::string QualityName(QualityLevel level);
// The text kept in the settings store: QualityName, and auto's level after a colon.
std::string StoredQuality(const QualityChoice& choice);
// The choice a run starts with: the one asked for, else the stored one, else auto. Auto asked
// again starts where the stored auto settled.
QualityChoice StartingQuality(const std::optional<QualityChoice>& asked, std::string_view stored);

// The settings store's key of the player's choice, a text ParseQuality reads.
inline constexpr const char* kQualityKey = "Quality";

class SettingsStore;
// The run's starting choice from `store`'s setting and the one asked for (StartingQuality); a
// choice asked for becomes the player's setting.
QualityChoice ChooseStartingQuality(SettingsStore& store,
                                    const std::optional<QualityChoice>& asked);

// Steps the level down when frames miss the display's budget and back up when there is room.
// A step needs a sustained trend, a level that was left for missing frames is tried again
// only after a long calm, and one left twice is not tried again, so the picture does not
// flicker between levels.
class QualityGovernor {
 public:
  explicit QualityGovernor(QualityLevel start) : level_(start) {}
  // One frame's working time against the budget (1 / the display's rate), both in seconds.
  // True when the level changed.
  bool AddFrame(double frame_seconds, double budget_seconds);
  QualityLevel Level() const { return level_; }

  static constexpr int kWindow = 30;          // frames judged together
  static constexpr double kMissShare = 0.25;  // a quarter of them late: step down
  static constexpr double kRoom = 0.5;        // all of them within half the budget: room
  static constexpr int kCalmWindows = 4;      // windows with room before a step up
  static constexpr int kCalmAfterDrop = 20;   // the same, back to a level left for missed frames

 private:
  QualityLevel level_;
  int frames_ = 0, late_ = 0;
  bool all_roomy_ = true;
  int calm_windows_ = 0;
  int dropped_from_ = -1;     // the level last left for missing frames
  int drops_[3] = {0, 0, 0};  // times each level was left for missing frames
};

}  // namespace platform
