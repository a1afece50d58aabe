// Billboard particles: emitted from the object at `rate` per second (plus a burst at the start
// of each cycle) inside a cone around the object's +y, they fly at `speed`, fall with
// `gravity`, and shrink and fade from the start to the end values over their lifetime.
// Simulated in OnFrame wherever something is drawn, with the render world's own random source.
//
//   {"type": "ParticleEmitter", "rate": 30, "burst": 0, "lifetime": 0.6, "speed": 1.5,
//    "size": 0.25, "end_size": 0.05, "start_color": "#ffffff", "end_color": "#ffffff00",
//    "spread": 30, "gravity": 0, "radius": 0, "randomness": 0.3, "max_particles": 200,
//    "looping": true, "duration": 1, "play_on_activate": true, "world_space": true,
//    "additive": false, "texture": "", "rate_over_distance": 0}
//
// `rate_over_distance` adds particles per scene unit the object moves while playing, so a
// wheel's dust rises while the car drives and not while it waits.
//
//   emitter->Hide();      // stops, clears and deactivates the object
//   emitter->Show();      // activates the object and plays
//   emitter->Restart();   // clears and plays from the start of a cycle (burst again)
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace platform {

struct Particle {
  Vector3 position;  // scene space, or the object's own with world_space off
  Vector3 velocity;
  float age = 0;       // seconds
  float lifetime = 1;  // seconds
  float size = 1;      // start size, scene units
};

class ParticleEmitter : public Component {
 public:
  static void Fields(FieldSet<ParticleEmitter>& f);

  float rate = 10;               // particles per second while playing
  float rate_over_distance = 0;  // particles per scene unit moved while playing
  int burst = 0;                 // emitted at once when a cycle starts
  float lifetime = 1;            // seconds
  float speed = 2;               // scene units per second
  float size = 0.3f;             // at birth, scene units
  float end_size = 0.3f;         // at death
  Color start_color{1, 1, 1, 1};
  Color end_color{1, 1, 1, 0};
  float spread = 25;     // half angle of the emission cone, degrees (180: every direction)
  float gravity = 0;     // downward acceleration, scene units per second squared
  float radius = 0;      // particles start anywhere within this distance of the object
  float randomness = 0;  // 0..1: lifetime, speed and size drawn from [1 - randomness, 1] of theirs
  int max_particles = 200;
  bool looping = true;
  float duration = 1;  // seconds of one emission cycle
  bool play_on_activate = true;
  bool world_space = true;  // false: particles move with the object
  bool additive = false;    // adds light instead of covering (sparks, glows)
  std::string texture;      // name under content/textures/; empty: a soft round dot

  // >> control
  void Play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Restart();
  void Show();
  void Hide();
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  bool IsPlaying() const { return playing_; }

  const std::vector<Particle>& Particles() const { return particles_; }
  std::size_t AliveCount() const { return particles_.size(); }
  // Size and colour of a particle at its current age.
  float SizeOf(const Particle& particle) const;
  Color ColorOf(const Particle& particle) const;

  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;
  std::string CheckFields() const override;

 private:
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool burst_pending_ = false;
  float cycle_time_ = 0;
  float emit_carry_ = 0;  // fractional particles owed by the rate
  Vector3 last_position_{0};
  bool has_last_position_ = false;
};

}  // namespace platform
