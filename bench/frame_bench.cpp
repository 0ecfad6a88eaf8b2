// The cost of one engine frame: its fixed cost, and the cost per component
// with a per-frame callback.

#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kObjects = 10000;

/// A little work each frame: it sways its object along x.
class Sway : public engine::Component {
 public:
  void Update() override {
    phase_ += engine::DeltaTime();
    transform().SetLocalPosition({std::sin(phase_), 0, 0});
  }

 private:
  double phase_ = 0;
};

void EmptyFrame(benchmark::State& state) {
  engine::Engine engine{engine::EngineSettings{}};
  for (auto _ : state) engine.Frame(kFrameSeconds);
}
BENCHMARK(EmptyFrame);

void FrameOfSwayingObjects(benchmark::State& state) {
  engine::Engine engine{engine::EngineSettings{}};
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::Object::Create("sway").AddComponent<Sway>();
  engine.Frame(kFrameSeconds);  // their Start
  for (auto _ : state) engine.Frame(kFrameSeconds);
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_component"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameOfSwayingObjects)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
