#include "game/services/canvas_screen_auto_fix.h"

#include <algorithm>

#include "game/services/screen_adaptor.h"
#include "platform/core/engine.h"
#include "platform/core/instance.h"
#include "platform/services/services.h"
#include "platform/ui/canvas_scaler.h"

namespace skidlane {

SKIDLANE_COMPONENT(CanvasScreenAutoFix);

void CanvasScreenAutoFix::Fields(platform::FieldSet<CanvasScreenAutoFix>& f) {
  f.Field("CanvasLst", &CanvasScreenAutoFix::CanvasLst);
}

CanvasScreenAutoFix* CanvasScreenAutoFix::instance() {
  return platform::SingleInstance<CanvasScreenAutoFix>::Get();
}

void CanvasScreenAutoFix::OnCreate() {
  if (CanvasLst.empty())
    if (auto* own = Object().GetComponent<platform::ui::CanvasScaler>()) CanvasLst.push_back(own);
  ResizeCanvas();
  platform::SingleInstance<CanvasScreenAutoFix>::Claim(this);
}

void CanvasScreenAutoFix::OnDestroy() {
  platform::SingleInstance<CanvasScreenAutoFix>::Release(this);
}

void CanvasScreenAutoFix::OnFrame() {
  if (platform::Services::Of(GetEngine()).GetDevice().Info().screen_size != sized_for_)
    ResizeCanvas();
}

void CanvasScreenAutoFix::ResizeCanvas() {
  const platform::Vector2 screen =
      platform::Services::Of(GetEngine()).GetDevice().Info().screen_size;
  sized_for_ = screen;
  if (screen.x == DEPEND_W && screen.y == DEPEND_H) {
    scaleRatio = 1;
    return;
  }
  if (!(screen.x > 0 && screen.y > 0)) return;
  scaleRatio = std::min(screen.x / DEPEND_W, screen.y / DEPEND_H);
  for (platform::ui::CanvasScaler* scaler : CanvasLst) {
    if (!scaler) continue;
    scaler->mode = platform::ui::CanvasScaler::Mode::kConstantPixelSize;
    scaler->scale_factor =
        scaler->Object().Name() == "CanvasChest" ? scaleRatio * kChestScale : scaleRatio;
  }
}

bool CanvasScreenAutoFix::IsNotTouchHead() const {
  const std::string model = platform::Services::Of(GetEngine()).GetDevice().Info().model_id;
  for (const std::string& notched : NotTouchHeadDevice::LiuHaiDeviceLst())
    if (model.find(notched) != std::string::npos) return true;
  return false;
}

}  // namespace skidlane
