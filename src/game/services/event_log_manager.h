#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace skidlane {

// Turns game moments into analytics events: names, attribute names and value types are the
// contract with the analytics back end.
class EventLogManager : public platform::Component {
 public:
  static EventLogManager* Instance();

  void OnCreate() override;

  void LogGameStart();
  void LogGameFinish(bool result);
  void LogObtainCoin(int num, std::string_view product_type);
  void LogConsumeCoin(int num, std::string_view product_type);
  void LogNewSkinPage(std::string_view orign);
  void LogChestPage();
  void LogGarageShow();
  void LogGarageQuit();
  void LogRollCarClick();

  // Realtime seconds at which the current attempt began; 0 before the first "game_start".
  double startTime = 0;

 private:
  double Now() const;
};

}  // namespace skidlane
