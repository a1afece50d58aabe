/*
 * Turns quality levels into render settings and text, picks the level to start with, and adjusts a
 * level to measured frame times. A starting choice combines what was asked for with the text kept
 * in the settings store. The governor judges frames in windows of fixed length, stepping down
 * after one bad window and up only after several roomy ones in a row.
 */
#include "platform/render/quality.h"

#include "platform/store/store.h"

namespace platform {

QualitySettings SettingsFor(QualityLevel level) {
  switch (level) {
    case QualityLevel::kLow:
      return {.render_scale = 0.5f,
              .samples = 0,
              .shadow_map_size = 0,
              .shadow_distance = 0,
              .particle_share = 0.3f,
              .mesh_detail = MeshDetail::kCoarse};
    case QualityLevel::kMedium:
      return {.render_scale = 0.75f,
              .samples = 2,
              .shadow_map_size = 512,
              .shadow_distance = 0.7f,
              .particle_share = 0.6f,
              .mesh_detail = MeshDetail::kMedium};
    case QualityLevel::kHigh:
      break;
  }
  // High, and a value outside the enum, get the defaults of QualitySettings.
  return {};
}

Result<QualityChoice> ParseQuality(std::string_view text) {
  if (text == "auto") return QualityChoice{};
  if (text.starts_with("auto:")) {
    Result<QualityChoice> start = ParseQuality(text.substr(5));
    // "auto:medium" means automatic, starting at medium. The rest must be a fixed level, so
    // "auto:auto:low" falls through to the error, which quotes the whole text.
    if (start && !start->automatic) return QualityChoice{true, start->level};
  }
  if (text == "low") return QualityChoice{false, QualityLevel::kLow};
  if (text == "medium") return QualityChoice{false, QualityLevel::kMedium};
  if (text == "high") return QualityChoice{false, QualityLevel::kHigh};
  return Error{"unknown quality '" + std::string(text) + "': use low, medium, high or auto"};
}

std::string QualityName(QualityLevel level) {
  switch (level) {
    case QualityLevel::kLow:
      return "low";
    case QualityLevel::kMedium:
      return "medium";
    case QualityLevel::kHigh:
      break;
  }
  return "high";
}

std::string QualityName(const QualityChoice& choice) {
  return choice.automatic ? "auto" : QualityName(choice.level);
}

std::string StoredQuality(const QualityChoice& choice) {
  // Unlike QualityName, keeps the level of an automatic choice, in the form ParseQuality reads
  // back.
  return choice.automatic ? "auto:" + QualityName(choice.level) : QualityName(choice.level);
}

QualityChoice StartingQuality(const std::optional<QualityChoice>& asked, std::string_view stored) {
  const Result<QualityChoice> kept = ParseQuality(stored);
  if (!asked) return kept ? *kept : QualityChoice{};
  // Asking for auto again resumes at the stored level: with "auto:low" stored, it starts at low. A
  // stored fixed level doesn't count here.
  if (asked->automatic && kept && kept->automatic) return *kept;
  return *asked;
}

QualityChoice ChooseStartingQuality(SettingsStore& store,
                                    const std::optional<QualityChoice>& asked) {
  const QualityChoice choice = StartingQuality(asked, store.GetText(kQualityKey));
  // Without a request the stored text stays untouched, even if it couldn't be read.
  if (asked) store.SetText(kQualityKey, StoredQuality(choice));
  return choice;
}

bool QualityGovernor::AddFrame(double frame_seconds, double budget_seconds) {
  if (!(budget_seconds > 0)) return false;
  ++frames_;
  // Allows 5% for jitter: with a 10 ms budget, a frame is late above 10.5 ms.
  if (frame_seconds > budget_seconds * 1.05) ++late_;
  if (frame_seconds > budget_seconds * kRoom) all_roomy_ = false;
  if (frames_ < kWindow) return false;
  const bool missing = late_ >= static_cast<int>(kWindow * kMissShare);
  const bool roomy = all_roomy_;
  // Every window starts from fresh counts, whatever is decided below.
  frames_ = late_ = 0;
  all_roomy_ = true;
  if (missing) {
    calm_windows_ = 0;
    if (level_ == QualityLevel::kLow) return false;
    dropped_from_ = static_cast<int>(level_);
    ++drops_[dropped_from_];
    level_ = static_cast<QualityLevel>(static_cast<int>(level_) - 1);
    return true;
  }
  if (!roomy) {
    calm_windows_ = 0;
    return false;
  }
  // Also keeps `up` within the enum and the drops_ array.
  if (level_ == QualityLevel::kHigh) return false;
  const int up = static_cast<int>(level_) + 1;
  if (drops_[up] >= 2) return false;  // settled: that level missed frames twice
  // Returning to the level last dropped from has its own waiting time, counted in unbroken roomy
  // windows.
  const int needed = up == dropped_from_ ? kCalmAfterDrop : kCalmWindows;
  if (++calm_windows_ < needed) return false;
  calm_windows_ = 0;
  level_ = static_cast<QualityLevel>(up);
  return true;
}

}  // namespace platform
