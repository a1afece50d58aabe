// What there is to draw: every active mesh, merged batch, camera, light, sky, trail and
// particle emitter of one engine. Render components add themselves when they become active
// and leave when they become inactive, so a backend walks these lists, not the whole scene.
//
//   RenderWorld& world = engine.System<RenderWorld>();
//   for (Camera* camera : world.CamerasInDrawOrder()) { ... }
//   for (MeshRenderer* mesh : world.Meshes()) { ... }
//
// The lists hold components the engine owns; read them between frames, not across one.
//
// A program that never draws (the headless game, the level checker) switches particles off:
//   engine.System<RenderWorld>().SetSimulateParticles(false);
// Particles draw from a random source of their own, so how many of them there are never
// changes what the game's shared source draws (prizes, variants).
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

class MeshRenderer;
class Camera;
class DirectionalLight;
class Sky;
class TrailRenderer;
class ParticleEmitter;
class StaticBatch;

class RenderWorld : public EngineSystem {
 public:
  explicit RenderWorld(Engine& engine) : engine_(engine) {
    effects_random_.Seed(engine.GetRandom().CurrentSeed());
  }

  Engine& GetEngine() const { return engine_; }

  // Off: emitters emit and keep nothing. On by default.
  void SetSimulateParticles(bool simulate) { simulate_particles_ = simulate; }
  bool SimulateParticles() const { return simulate_particles_; }
  Random& EffectsRandom() { return effects_random_; }

  // In activation order.
  const std::vector<MeshRenderer*>& Meshes() const;
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<DirectionalLight*>& Lights() const { return lights_; }
  const std::vector<Sky*>& Skies() const { return skies_; }
  const std::vector<TrailRenderer*>& Trails() const { return trails_; }
  const std::vector<ParticleEmitter*>& Emitters() const { return emitters_; }
  const std::vector<StaticBatch*>& Batches() const { return batches_; }

  // The first active camera flagged main, or null.
  Camera* MainCamera() const;
  // Active cameras by depth, lowest first; equal depths keep their activation order.
  std::vector<Camera*> CamerasInDrawOrder() const;
  // The first active light and sky, or null.
  DirectionalLight* Light() const { return lights_.empty() ? nullptr : lights_.front(); }
  Sky* ActiveSky() const { return skies_.empty() ? nullptr : skies_.front(); }

  // >> component side
  // Each renderer knows its place in the list, so a level of thousands comes and goes in time
  // linear in its size: a removal leaves a hole that the next read of the list closes.
  void Add(MeshRenderer* c);
  void Remove(MeshRenderer* c);
  void Add(Camera* c) { AddTo(cameras_, c); }
  void Remove(Camera* c) { RemoveFrom(cameras_, c); }
  void Add(DirectionalLight* c) { AddTo(lights_, c); }
  void Remove(DirectionalLight* c) { RemoveFrom(lights_, c); }
  void Add(Sky* c) { AddTo(skies_, c); }
  void Remove(Sky* c) { RemoveFrom(skies_, c); }
  void Add(TrailRenderer* c) { AddTo(trails_, c); }
  void Remove(TrailRenderer* c) { RemoveFrom(trails_, c); }
  void Add(ParticleEmitter* c) { AddTo(emitters_, c); }
  void Remove(ParticleEmitter* c) { RemoveFrom(emitters_, c); }
  void Add(StaticBatch* c) { AddTo(batches_, c); }
  void Remove(StaticBatch* c) { RemoveFrom(batches_, c); }

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* c) {
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
  }

  Engine& engine_;
  Random effects_random_;
  bool simulate_particles_ = true;
  mutable std::vector<MeshRenderer*> meshes_;  // null where one left since the last read
  mutable std::size_t mesh_holes_ = 0;
  void closeMeshHoles() const;
  std::vector<Camera*> cameras_;
  std::vector<DirectionalLight*> lights_;
  std::vector<Sky*> skies_;
  std::vector<TrailRenderer*> trails_;
  std::vector<ParticleEmitter*> emitters_;
  std::vector<StaticBatch*> batches_;
};

}  // namespace platform
