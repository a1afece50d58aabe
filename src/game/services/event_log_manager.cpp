#include "game/services/event_log_manager.h"

#include <cstdint>
#include <string>

#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/instance.h"
#include "platform/core/template.h"
#include "platform/services/services.h"

namespace skidlane {
namespace {

using platform::Attributes;

platform::AnalyticsSink& Sink() {
  return platform::Services::Current().GetAnalytics();
}

// One-based and textual; it keeps counting past the hundred level names.
std::string Stage() {
  return std::to_string(static_cast<std::int64_t>(ApplicationModel::CurrentLevel()) + 1);
}

}  // namespace

SKIDLANE_COMPONENT(EventLogManager);

EventLogManager* EventLogManager::Instance() {
  return platform::SingleInstance<EventLogManager>::Get();
}

void EventLogManager::OnCreate() {
  platform::SingleInstance<EventLogManager>::Claim(this);
  GetEngine().KeepAcrossScenes(Object());
}

double EventLogManager::Now() const {
  return GetEngine().GetTime().Realtime();
}

void EventLogManager::LogGameStart() {
  Sink().LogEvent("game_start", Attributes{{"stage", Stage()}});
  startTime = Now();
}

void EventLogManager::LogGameFinish(bool result) {
  Sink().LogEvent("game_finish",
                  Attributes{{"result", std::string(result ? "success" : "fail")},
                             {"stage", Stage()},
                             {"part", std::int32_t{ApplicationModel::CurrentParkIndex()}},
                             {"time", Now() - startTime}});
}

void EventLogManager::LogObtainCoin(int num, std::string_view product_type) {
  Sink().LogEvent("obtain_coin", Attributes{{"product_type", std::string(product_type)},
                                            {"coin_num", std::int32_t{num}}});
}

void EventLogManager::LogConsumeCoin(int num, std::string_view product_type) {
  Sink().LogEvent("consume_coin", Attributes{{"product_type", std::string(product_type)},
                                             {"coin_num", std::int32_t{num}}});
}

void EventLogManager::LogNewSkinPage(std::string_view orign) {
  Sink().LogEvent("game_newcar_page_show", Attributes{{"orign", std::string(orign)}});
}

void EventLogManager::LogChestPage() {
  Sink().LogEvent("game_chest_page_show");
}

void EventLogManager::LogGarageShow() {
  Sink().LogEvent("game_garage_page_show");
}

void EventLogManager::LogGarageQuit() {
  Sink().LogEvent("game_garage_quit_click");
}

void EventLogManager::LogRollCarClick() {
  Sink().LogEvent("game_garage_random_click");
}

}  // namespace skidlane
