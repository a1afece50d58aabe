/*
 * Simulates billboard particles on the CPU and works out their size and colour by age. Play only
 * arms an emission cycle; OnFrame does the work, first ageing and moving live particles, then
 * emitting what the burst, the rate and the distance moved call for. Emission goes through Emit,
 * which does nothing while the render world isn't simulating particles, and EmitOne, which applies
 * the cap. Stopping ends emission but lets live particles finish, unless they are cleared.
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace platform {

void ParticleEmitter::Fields(FieldSet<ParticleEmitter>& f) {
  f.Field("rate", &ParticleEmitter::rate)
      .Field("rate_over_distance", &ParticleEmitter::rate_over_distance)
      .Field("burst", &ParticleEmitter::burst)
      .Field("lifetime", &ParticleEmitter::lifetime)
      .Field("speed", &ParticleEmitter::speed)
      .Field("size", &ParticleEmitter::size)
      .Field("end_size", &ParticleEmitter::end_size)
      .Field("start_color", &ParticleEmitter::start_color)
      .Field("end_color", &ParticleEmitter::end_color)
      .Field("spread", &ParticleEmitter::spread)
      .Field("gravity", &ParticleEmitter::gravity)
      .Field("radius", &ParticleEmitter::radius)
      .Field("randomness", &ParticleEmitter::randomness)
      .Field("max_particles", &ParticleEmitter::max_particles)
      .Field("looping", &ParticleEmitter::looping)
      .Field("duration", &ParticleEmitter::duration)
      .Field("play_on_activate", &ParticleEmitter::play_on_activate)
      .Field("world_space", &ParticleEmitter::world_space)
      .Field("additive", &ParticleEmitter::additive)
      .Field("texture", &ParticleEmitter::texture);
}

std::string ParticleEmitter::CheckFields() const {
  if (rate < 0 || burst < 0 || rate_over_distance < 0)
    return "rate, rate_over_distance and burst must not be negative";
  // Written as a negation so that NaN is refused too. A duration of 0 would keep the cycle loop in
  // OnFrame from ending.
  if (!(lifetime > 0)) return "lifetime must be above 0";
  if (!(duration > 0)) return "duration must be above 0";
  if (max_particles < 0) return "max_particles must not be negative";
  if (randomness < 0 || randomness > 1) return "randomness must be within 0..1";
  return {};
}

void ParticleEmitter::Play() {
  // A second call changes nothing, so a running cycle isn't reset; Restart does that.
  if (playing_) return;
  playing_ = true;
  burst_pending_ = true;
  cycle_time_ = 0;
  emit_carry_ = 0;
  // Forgets the old position, so a move made while stopped doesn't count as distance driven.
  has_last_position_ = false;
}

void ParticleEmitter::Stop(bool clear) {
  playing_ = false;
  burst_pending_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Restart() {
  Stop(true);
  Play();
}

void ParticleEmitter::Show() {
  SceneObject& object = Object();
  if (!object.ActiveSelf()) object.SetActive(true);  // activation plays when play_on_activate
  if (!playing_) Play();
}

void ParticleEmitter::Hide() {
  Stop(true);
  Object().SetActive(false);
}

void ParticleEmitter::Emit(int count) {
  if (!GetEngine().System<RenderWorld>().SimulateParticles()) return;
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleEmitter::EmitOne() {
  // At the cap a new particle is dropped, not queued, and no live one is replaced.
  if (static_cast<int>(particles_.size()) >= max_particles) return;
  Random& random = GetEngine().System<RenderWorld>().EffectsRandom();
  const auto draw_scale = [&] {
    return randomness > 0 ? random.Range(1 - randomness, 1.0f) : 1.0f;
  };
  // A direction within the cone around +y: cos(angle) uniform gives an even spread over the cap.
  const float cos_max = std::cos(std::clamp(spread, 0.0f, 180.0f) * kDegToRad);
  // A spread of 0 gives cos_max = 1, straight along +y; 60 draws from 0.5 to 1, and 180 from -1 to
  // 1, the full sphere.
  const float cos_angle = random.Range(cos_max, 1.0f);
  // Rounding could take the difference just below 0, where the square root would be NaN.
  const float sin_angle = std::sqrt(std::max(0.0f, 1 - cos_angle * cos_angle));
  const float turn = random.Range(0.0f, glm::two_pi<float>());
  Vector3 direction(sin_angle * std::cos(turn), cos_angle, sin_angle * std::sin(turn));
  Vector3 offset(0);
  if (radius > 0) {
    const Vector3 raw(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                      random.Range(-1.0f, 1.0f));
    // A vector close to zero has no usable direction to normalize, so the particle then starts at
    // the centre.
    offset = glm::length(raw) > 1e-4f ? glm::normalize(raw) * radius * random.Value() : Vector3(0);
  }
  Particle particle;
  particle.lifetime = lifetime * draw_scale();
  particle.size = size * draw_scale();
  const float particle_speed = speed * draw_scale();
  // In world space the object's position and rotation are applied once, at birth, so later
  // movement of the object leaves the particle alone.
  if (world_space) {
    const Transform& t = GetTransform();
    particle.position = t.Position() + offset;
    particle.velocity = t.Rotation() * direction * particle_speed;
  } else {
    particle.position = offset;
    particle.velocity = direction * particle_speed;
  }
  particles_.push_back(particle);
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  const float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1;
  // Scales the particle's own birth size by the ratio end_size / size, so its random share lasts
  // to the end. With size 0.4, end_size 0.1 and a birth size of 0.2, it is 0.125 at half its life
  // and 0.05 at death.
  return p.size * Lerp(1, size > 0 ? end_size / size : 0, t);
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  const float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1;
  // Uses the emitter's current colours, so changing them recolours live particles as well.
  return Color::FromVector(glm::mix(start_color.ToVector(), end_color.ToVector(), t));
}

void ParticleEmitter::OnActivate() {
  GetEngine().System<RenderWorld>().Add(this);
  if (play_on_activate) Restart();
}

void ParticleEmitter::OnDeactivate() {
  GetEngine().System<RenderWorld>().Remove(this);
  Stop(true);
}

void ParticleEmitter::OnFrame() {
  if (!GetEngine().System<RenderWorld>().SimulateParticles()) {
    particles_.clear();
    return;
  }
  const float dt = GetEngine().GetTime().DeltaTime();
  const Vector3 fall(0, -gravity * dt, 0);
  // Runs before emission, so particles born in this frame keep age 0 and their starting place
  // until the next one.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += fall;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  if (burst_pending_) {
    burst_pending_ = false;
    Emit(burst);
  }
  float emit_time = dt;
  cycle_time_ += dt;
  if (cycle_time_ >= duration) {
    if (looping) {
      // Each completed cycle starts the next with its burst.
      while (cycle_time_ >= duration) {
        cycle_time_ -= duration;
        Emit(burst);
      }
    } else {
      // Only the part of the frame inside the cycle counts: with duration 1, a 0.05 s frame that
      // ends at 1.02 emits for 0.03 s.
      emit_time -= cycle_time_ - duration;
      playing_ = false;
    }
  }
  // The time can be negative if `duration` was shortened during play; that must not take away from
  // the carry.
  emit_carry_ += rate * std::max(0.0f, emit_time);
  if (rate_over_distance > 0) {
    const Vector3 position = GetTransform().Position();
    if (has_last_position_)
      emit_carry_ += rate_over_distance * glm::distance(position, last_position_);
    last_position_ = position;
    has_last_position_ = true;
  }
  // Whole particles are emitted and the fraction waits: a rate of 30 at 60 frames per second adds
  // 0.5 a frame, so one appears every second frame. Those lost to the cap aren't owed later.
  const int due = static_cast<int>(emit_carry_);
  emit_carry_ -= static_cast<float>(due);
  Emit(due);
}

SKIDLANE_COMPONENT(ParticleEmitter);

}  // namespace platform
