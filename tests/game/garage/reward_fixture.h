// The real game headless, with what the reward screens' tests read: the screens, the coins
// paid and their analytics, the sounds, and a stand-in level-complete screen when the game has
// none of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/game_ui_manager.h"
#include "game/screens/probe_screen.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/audio/recording_audio.h"
#include "platform/core/scene_object.h"
#include "platform/services/services.h"
#include "support/game_harness.h"

namespace testing_support {

using UIType = skidlane::GameUIManager::UIType;

class RewardTest : public ::testing::Test {
 protected:
  RewardTest() {
    // Registered last, so a real level-complete screen in the table comes first.
    platform::SceneObject& stand_in =
        game.GetEngine().CreateObject("StandInComplete", &ui.Object());
    stand_in.AddComponent<testing_support::ProbeScreen>().transition =
        testing_support::ProbeScreen::Transition::kOwn;
    stand_in.SetActive(false);
    ui.RegisterUI(UIType::_LEVELCOMPLETE, stand_in.GetComponent<testing_support::ProbeScreen>());
  }

  platform::Services& Services() { return platform::Services::Of(game.GetEngine()); }
  // Amounts of the "obtain_coin" events of one product type, in order.
  std::vector<int> Paid(const std::string& product_type) {
    std::vector<int> amounts;
    for (const platform::RecordedEvent& event : Services().AnalyticsRecorder()->events()) {
      if (event.name != "obtain_coin" || !event.attributes) continue;
      const auto& attributes = *event.attributes;
      if (std::get<std::string>(attributes.at("product_type")) != product_type) continue;
      amounts.push_back(std::get<std::int32_t>(attributes.at("coin_num")));
    }
    return amounts;
  }
  std::size_t Clicks() { return Services().AudioRecorder()->PlayTimes("common_click").size(); }

  testing_support::GameHarness game{"Fixture_One"};
  skidlane::GameUIManager& ui = *skidlane::GameUIManager::Instance();
};

}  // namespace testing_support
