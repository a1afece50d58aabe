#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace skidlane {

// A fill bar with a text ("45%" or "45/100") that can also fill toward a new value in ten
// steps; with `fullToNext` a fill past the maximum shows the bar full once and refills it.
class ProgressBarUtils : public platform::Component {
 public:
  static void Fields(platform::FieldSet<ProgressBarUtils>& f);

  bool percentOrShowMax = false;
  bool fullToNext = false;
  platform::ui::Image* fillImage = nullptr;  // may be absent
  platform::ui::Text* fillText = nullptr;    // may be absent
  float fillDuration = 0;                    // 0.5 s when 0
  float currentNum = 0;
  int targetNum = 0;
  int maxNum = 0;
  float ratio = 0;
  float eachWait = 0;
  platform::SequenceHandle fillCoro;

  int FullCnt() const { return fullCnt; }

  void Init(int current, int max);
  void OnNumChange(int current);
  void OnNumAdd(int add);
  void Stop();

  void OnDeactivate() override;

 private:
  void setRatio();
  void startFill();
  platform::Sequence plainFill();
  platform::Sequence refillFill();

  int fullCnt = 0;
};

}  // namespace skidlane
