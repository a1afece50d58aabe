// An engine whose store records every write, with an event hub whose progress events are
// logged together with what the model and the store held when each event arrived.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/services/services.h"
#include "support/recording_store.h"

namespace testing_support {

// Each handler turns an event into one line of three numbers: the value the event carried, what
// the model answers at that moment and what the store holds. When a value is saved before it is
// announced, coins rising to 5 give "coin 5 model 5 stored 5"; an event sent before the write
// would show a different last number.
class HubLog {
 public:
  HubLog(skidlane::EventManager& hub, RecordingStore& store) : store_(store) {
    subscriptions_.Add(hub.OnCoinChange, this, &HubLog::Coin);
    subscriptions_.Add(hub.OnSkinChange, this, &HubLog::Skin);
    subscriptions_.Add(hub.OnPlayerWheelEffChange, this, &HubLog::Trail);
  }
  std::vector<std::string> lines;

 private:
  // A missing key reads as "-", so a value that has not been written can be told from a stored 0.
  std::string Stored(const char* key) const {
    const std::optional<int> value = store_.GetInt(key);
    return value ? std::to_string(*value) : "-";
  }
  void Coin(int coin) {
    lines.push_back("coin " + std::to_string(coin) + " model " +
                    std::to_string(skidlane::ApplicationModel::CurrentCoin()) + " stored " +
                    Stored("CurrentCoin"));
  }
  void Skin(int id) {
    lines.push_back("skin " + std::to_string(id) + " model " +
                    std::to_string(skidlane::ApplicationModel::CurrentSkinId()) + " stored " +
                    Stored("CurrentSkinId"));
  }
  void Trail(int id) {
    lines.push_back("trail " + std::to_string(id) + " model " +
                    std::to_string(skidlane::ApplicationModel::CurrentTrailId()) + " stored " +
                    Stored("CurrentTrailId"));
  }
  RecordingStore& store_;
  platform::Subscriptions subscriptions_;
};

class ModelTest : public ::testing::Test {
 protected:
  ModelTest() {
    auto made = std::make_unique<RecordingStore>();
    // The raw pointer is taken before the move below empties made.
    store = made.get();
    platform::Services::Of(engine).SetStore(std::move(made));
    // HubLog dereferences EventManager::Instance(), so the component has to exist before the log
    // is built.
    engine.CreateObject("EventManager").AddComponent<skidlane::EventManager>();
    hub = std::make_unique<HubLog>(*skidlane::EventManager::Instance(), *store);
  }

  platform::Engine engine;
  RecordingStore* store = nullptr;
  // Declared after engine, so it is destroyed first, while the engine still exists.
  std::unique_ptr<HubLog> hub;
};

}  // namespace testing_support
