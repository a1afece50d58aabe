/*
 * Draws currentNum out of maxNum as a fill and a text, and can move currentNum toward targetNum in
 * steps. Init sets the numbers and draws at once, while OnNumChange and OnNumAdd move the target
 * and start plainFill or refillFill, which draw through setRatio. A running fill is stopped first
 * because the sequences share the same number fields.
 */
#include "game/screens/progress_bar_utils.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(ProgressBarUtils);

void ProgressBarUtils::Fields(platform::FieldSet<ProgressBarUtils>& f) {
  f.Field("percentOrShowMax", &ProgressBarUtils::percentOrShowMax)
      .Field("fullToNext", &ProgressBarUtils::fullToNext)
      .Field("fillImage", &ProgressBarUtils::fillImage)
      .Field("fillText", &ProgressBarUtils::fillText)
      .Field("fillDuration", &ProgressBarUtils::fillDuration);
}

namespace {
// Nearest whole number, halves to the even neighbour.
long RoundHalfEven(float value) {
  // lrint follows the current rounding mode, which is to nearest even by default: 62.5 gives 62
  // and 63.5 gives 64.
  return std::lrint(static_cast<double>(value));
}
}  // namespace

void ProgressBarUtils::setRatio() {
  // A bar without a maximum shows empty rather than dividing by zero.
  ratio = maxNum != 0 ? currentNum / static_cast<float>(maxNum) : 0.0f;
  if (fillImage) fillImage->SetFillAmount(ratio);
  if (!fillText) return;
  // During a fill currentNum is fractional, so both forms round it. A value of 1 out of 8 reads
  // "12%" or "1/8".
  if (percentOrShowMax)
    fillText->SetText(std::to_string(RoundHalfEven(ratio * 100)) + "%");
  else
    fillText->SetText(std::to_string(RoundHalfEven(currentNum)) + "/" + std::to_string(maxNum));
}

void ProgressBarUtils::Init(int current, int max) {
  if (fillDuration == 0) fillDuration = 0.5f;
  currentNum = static_cast<float>(current);
  targetNum = current;
  maxNum = max;
  setRatio();
}

void ProgressBarUtils::startFill() {
  fillCoro = StartSequence(fullToNext ? refillFill() : plainFill());
}

void ProgressBarUtils::OnNumChange(int current) {
  fillCoro.Stop();
  targetNum = current;
  startFill();
  setRatio();
}

void ProgressBarUtils::OnNumAdd(int add) {
  fillCoro.Stop();
  // The sum builds on the old target, not on the value shown: a plain fill at 22 on its way to 30
  // that gets 10 more goes on from 22 to 40.
  targetNum += add;
  startFill();
}

void ProgressBarUtils::Stop() {
  fillCoro.Stop();
}

void ProgressBarUtils::OnDeactivate() {
  fillCoro.Stop();
  if (fillDuration == 0) fillDuration = 0.5f;
  // Jumps to the target, so a bar deactivated during a fill is not left half way.
  currentNum = static_cast<float>(targetNum);
  setRatio();
}

platform::Sequence ProgressBarUtils::plainFill() {
  if (targetNum > maxNum) targetNum = maxNum;
  // From 20 to 70 a step is 5. Nine steps reach 65 and the assignment after the loop sets 70
  // exactly, free of float drift.
  const float step = (static_cast<float>(targetNum) - currentNum) / 10;
  eachWait = fillDuration / 10;
  co_await platform::Wait(eachWait);
  for (int i = 0; i < 9; ++i) {
    currentNum += step;
    setRatio();
    co_await platform::Wait(eachWait);
  }
  currentNum = static_cast<float>(targetNum);
  setRatio();
}

platform::Sequence ProgressBarUtils::refillFill() {
  float carry = 0;
  // The step is taken before the target wraps, so it covers the whole way. With a maximum of 100,
  // going from 80 to 130 gives steps of 5 and a target of 30.
  const float step = (static_cast<float>(targetNum) - currentNum) / 10;
  if (targetNum > maxNum) targetNum -= maxNum;
  eachWait = fillDuration / 10;
  co_await platform::Wait(eachWait);
  for (int i = 0; i < 9; ++i) {
    currentNum += step + carry;
    if (currentNum > static_cast<float>(maxNum)) {
      // The overshoot moves into the next step. From 90 to 120 of 100 the steps are 3: 99 is
      // followed by 102, shown as 100 with a carry of 2, and then by 0 + 3 + 2 = 5.
      carry = currentNum - static_cast<float>(maxNum);
      currentNum = static_cast<float>(maxNum);
    } else {
      carry = 0;
    }
    setRatio();
    // The reset follows the drawing, so the full bar stays visible for one wait.
    if (currentNum == static_cast<float>(maxNum)) currentNum = 0;
    co_await platform::Wait(eachWait);
  }
  currentNum = static_cast<float>(targetNum);
  setRatio();
}

}  // namespace skidlane
