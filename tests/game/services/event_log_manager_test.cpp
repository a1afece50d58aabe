#include "game/services/event_log_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/services/progress/application_model.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"
#include "platform/services/services.h"

namespace {

using platform::Attributes;
using platform::Engine;
using platform::HeadlessRunner;
using platform::RecordedEvent;
using platform::Services;
using skidlane::ApplicationModel;
using skidlane::EventLogManager;

class EventLogTest : public ::testing::Test {
 protected:
  EventLogTest() : run(engine) {
    log = &engine.CreateObject("EventLogManager").AddComponent<EventLogManager>();
  }
  const std::vector<RecordedEvent>& Events() {
    return Services::Of(engine).AnalyticsRecorder()->events();
  }
  const RecordedEvent& Last() { return Events().back(); }

  Engine engine;
  HeadlessRunner run;
  EventLogManager* log = nullptr;
};

// Attribute maps compare kinds as well as values: "1" and 1 and 1.0 all differ.
struct EventCase {
  const char* what;
  std::function<void(EventLogManager&)> send;
  const char* name;
  std::optional<Attributes> attributes;
};

TEST_F(EventLogTest, EveryEventHasItsNameAndAttributeKinds) {
  ApplicationModel::CurrentLevel().Set(6);
  ApplicationModel::CurrentParkIndex() = 2;
  const std::vector<EventCase> cases = {
      {"start", [](EventLogManager& l) { l.LogGameStart(); }, "game_start",
       Attributes{{"stage", "7"}}},
      {"obtain", [](EventLogManager& l) { l.LogObtainCoin(150, "finish_reward"); }, "obtain_coin",
       Attributes{{"product_type", "finish_reward"}, {"coin_num", std::int32_t{150}}}},
      {"consume", [](EventLogManager& l) { l.LogConsumeCoin(1200, "random"); }, "consume_coin",
       Attributes{{"product_type", "random"}, {"coin_num", std::int32_t{1200}}}},
      {"new car", [](EventLogManager& l) { l.LogNewSkinPage("area_reward"); },
       "game_newcar_page_show", Attributes{{"orign", "area_reward"}}},
      {"chest", [](EventLogManager& l) { l.LogChestPage(); }, "game_chest_page_show", std::nullopt},
      {"garage", [](EventLogManager& l) { l.LogGarageShow(); }, "game_garage_page_show",
       std::nullopt},
      {"quit", [](EventLogManager& l) { l.LogGarageQuit(); }, "game_garage_quit_click",
       std::nullopt},
      {"roll", [](EventLogManager& l) { l.LogRollCarClick(); }, "game_garage_random_click",
       std::nullopt},
      {"finish", [](EventLogManager& l) { l.LogGameFinish(true); }, "game_finish",
       Attributes{{"result", "success"}, {"stage", "7"}, {"part", std::int32_t{2}}, {"time", 0.0}}},
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = Events().size();
    c.send(*log);
    ASSERT_EQ(Events().size(), before + 1);
    EXPECT_EQ(Last().name, c.name);
    EXPECT_EQ(Last().attributes, c.attributes);
  }
}

TEST_F(EventLogTest, StageIsOneBasedTextAndKeepsCountingPastTheNames) {
  for (const auto& [level, stage] : std::vector<std::pair<int, std::string>>{
           {0, "1"}, {99, "100"}, {104, "105"}, {2147483647, "2147483648"}}) {
    ApplicationModel::CurrentLevel().Set(level);
    log->LogGameStart();
    EXPECT_EQ(Last().attributes->at("stage"), platform::AttributeValue(stage));
  }
}

TEST_F(EventLogTest, FinishReportsTheAttemptTimeInSeconds) {
  run.Seconds(3.0f);  // time before play starts is not part of the attempt
  log->LogGameStart();
  run.Seconds(12.5f);
  log->LogGameFinish(false);
  const Attributes& attributes = *Last().attributes;
  EXPECT_EQ(attributes.at("result"), platform::AttributeValue("fail"));
  EXPECT_EQ(attributes.at("part"), platform::AttributeValue(std::int32_t{0}));
  const double* time = std::get_if<double>(&attributes.at("time"));
  ASSERT_NE(time, nullptr);
  EXPECT_NEAR(*time, 12.5, 1e-4);

  // A retry starts a new attempt.
  run.Seconds(1.0f);
  log->LogGameStart();
  ApplicationModel::CurrentParkIndex() = 3;
  run.Seconds(4.25f);
  log->LogGameFinish(true);
  EXPECT_NEAR(std::get<double>(Last().attributes->at("time")), 4.25, 1e-4);
  EXPECT_EQ(Last().attributes->at("part"), platform::AttributeValue(std::int32_t{3}));
  EXPECT_EQ(Last().attributes->at("result"), platform::AttributeValue("success"));
}

TEST_F(EventLogTest, FinishWithoutAStartCountsFromTheApplicationStart) {
  EXPECT_EQ(log->startTime, 0.0);
  run.Seconds(2.0f);
  log->LogGameFinish(false);
  EXPECT_NEAR(std::get<double>(Last().attributes->at("time")), 2.0, 1e-4);
}

}  // namespace
