// Frame costs of the engine core: tweens, per-frame hooks, template copies.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/tween.h"

namespace {

using namespace platform;

void BM_Frame1000Tweens(benchmark::State& state) {
  Engine engine;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 1000; ++i) {
    SceneObject& o = engine.CreateObject("T");
    engine.Tweens().MoveLocal(o, {0, 0, 10}, 5).SetLoops(-1, LoopType::kYoyo);
  }
  engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Tweens().Advance(1.0f / 60, 1.0f / 60);
  state.counters["tweens"] = static_cast<double>(engine.Tweens().ActiveCount());
}
BENCHMARK(BM_Frame1000Tweens)->Unit(benchmark::kMicrosecond);

class Spinner : public Component {
 public:
  void OnFrame() override { angle += 1; }
  float angle = 0;
};

void BM_Frame1000Objects(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) engine.CreateObject("O").AddComponent<Spinner>();
  for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

void BM_Instantiate200Nodes(benchmark::State& state) {
  nlohmann::json root = {{"name", "Level"}};
  nlohmann::json parts = nlohmann::json::array();
  for (int p = 0; p < 20; ++p) {
    nlohmann::json part = {{"name", "Part" + std::to_string(p)}, {"position", {0, 0, p * 30}}};
    nlohmann::json children = nlohmann::json::array();
    for (int c = 0; c < 9; ++c)
      children.push_back({{"name", "N" + std::to_string(c)}, {"scale", 2}});
    part["children"] = children;
    parts.push_back(part);
  }
  root["children"] = parts;
  Result<TemplateNode> node = Resources::ParseTemplate(root.dump(), "bench");
  Engine engine;
  for (auto _ : state) {
    Result<SceneObject*> made = engine.Instantiate(*node, nullptr, "bench");
    engine.Destroy(**made);
    engine.Frame(0);
  }
}
BENCHMARK(BM_Instantiate200Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Tearing down an engine whose one root holds this many siblings (and as many roots beside it):
// time per object stays flat from 10,000 to 100,000 when teardown is linear.
void BM_TeardownSiblings(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<platform::Engine>();
    platform::SceneObject& parent = engine->CreateObject("Parent");
    for (int i = 0; i < count; ++i) {
      engine->CreateObject("Child", &parent);
      engine->CreateObject("Root");
    }
    state.ResumeTiming();
    engine.reset();
  }
  state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_TeardownSiblings)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
