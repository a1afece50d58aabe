#include "game/services/event_manager.h"

#include <gtest/gtest.h>

#include "game/services/persistent_singleton.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace platform;
using skidlane::EventManager;

namespace {

struct Counter {
  std::vector<std::pair<int, int>> seen;
  void OnPark(int index, int count) { seen.emplace_back(index, count); }
  void Other(int index, int) { seen.emplace_back(-index, 0); }
};

TEST(Event, DuplicateAdditionsAndLastMatchingRemoval) {
  Event<skidlane::ParkChange> event;
  Counter a;
  event.Add(&a, &Counter::OnPark);
  event.Add(&a, &Counter::Other);
  event.Add(&a, &Counter::OnPark);
  event.Raise(1, 3);
  EXPECT_EQ(a.seen, (std::vector<std::pair<int, int>>{{1, 3}, {-1, 0}, {1, 3}}));
  a.seen.clear();
  event.Remove(&a, &Counter::OnPark);  // the last one goes; order of the rest stays
  event.Raise(2, 3);
  EXPECT_EQ(a.seen, (std::vector<std::pair<int, int>>{{2, 3}, {-2, 0}}));
  Counter never;
  event.Remove(&never, &Counter::OnPark);
  EXPECT_EQ(event.Count(), 2u);
}

struct Reentrant {
  Event<void(int)>* event = nullptr;
  int calls = 0;
  void Handle(int) {
    ++calls;
    event->Add(this, &Reentrant::Handle);  // joins future raises only
  }
};

TEST(Event, RaiseWorksOnTheListAsItBegan) {
  Event<void(int)> event;
  Reentrant r{&event};
  event.Add(&r, &Reentrant::Handle);
  event.Raise(0);
  EXPECT_EQ(r.calls, 1);
  event.Raise(0);
  EXPECT_EQ(r.calls, 3);
  Event<void()> empty;
  empty.Raise();
}

TEST(Event, SubscriptionsUndoTheirAdditions) {
  Event<skidlane::ParkChange> event;
  Counter a;
  {
    Subscriptions subscriptions;
    subscriptions.Add(event, &a, &Counter::OnPark);
    EXPECT_EQ(event.Count(), 1u);
  }
  EXPECT_EQ(event.Count(), 0u);
}

TEST(EventManagerTest, StartupClaimsInstanceKeepsObjectAndSetsPacing) {
  Engine engine;
  SceneObject& first = engine.CreateObject("Hub");
  auto& hub = first.AddComponent<EventManager>();
  SceneObject& second = engine.CreateObject("Hub2");
  second.AddComponent<EventManager>();
  EXPECT_EQ(EventManager::Instance(), &hub);
  EXPECT_TRUE(first.Persistent());
  EXPECT_TRUE(second.Persistent());
  EXPECT_EQ(engine.Pacing().vsync_count, 0);
  EXPECT_EQ(engine.Pacing().target_frame_rate, 60);
}

class Chooser : public skidlane::PersistentSingleton<Chooser> {
 public:
  int awakened = 0;
  void SingletonAwakened() override { ++awakened; }
};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { Log::SetSink({}); }
  Engine engine;
  std::vector<std::string> lines;
};

TEST_F(SingletonTest, InstanceCreatesANamedObjectOnDemand) {
  Chooser* made = Chooser::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Object().Name(), "__Chooser (Singleton)");
  EXPECT_EQ(Chooser::Instance(), made);
  EXPECT_EQ(made->awakened, 1);
  EXPECT_TRUE(Chooser::IsAwakened());
  EXPECT_TRUE(lines.empty());  // PrintTrace is off
}

TEST_F(SingletonTest, DuplicateLogsOnlyWithTraceAndLosesItsComponent) {
  SceneObject& first = engine.CreateObject("First");
  first.AddComponent<Chooser>();
  engine.UnloadScene();  // the first instance survives: it is kept across scenes
  engine.Frame(1.0f / 60);
  SceneObject& quiet = engine.CreateObject("Quiet");
  quiet.AddComponent<Chooser>();
  EXPECT_TRUE(lines.empty());
  SceneObject& loud = engine.CreateObject("Loud");
  auto* dup = new Chooser();
  dup->PrintTrace = true;
  loud.AddComponent(std::unique_ptr<Component>(dup));
  engine.Frame(1.0f / 60);
  EXPECT_EQ(quiet.GetComponent<Chooser>(), nullptr);
  EXPECT_EQ(loud.GetComponent<Chooser>(), nullptr);
  EXPECT_EQ(Chooser::Instance(), first.GetComponent<Chooser>());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "<b>[1][CHOOSER] duplicate Chooser on Loud </b>");
}

TEST_F(SingletonTest, DestroyedInstanceIsNeverRecreated) {
  Chooser* made = Chooser::Instance();
  engine.Destroy(made->Object());
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(Chooser::IsDestroyed());
  EXPECT_EQ(Chooser::Instance(), nullptr);
}

}  // namespace
