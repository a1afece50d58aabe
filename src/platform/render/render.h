// Rendering as scene data: the components that say what the scene looks like. They hold data
// and run their own simulation (trail points, particles) on every backend; the desktop backend
// draws them, the headless one does not.
//
//   MeshRenderer      a built-in mesh (box, cylinder, sphere, plane, wedge) in a material
//   Camera            a left-handed view (+x on the right when looking along +z); Camera::Main()
//   DirectionalLight  sunlight with shadows and ambient light
//   Sky               the backdrop with clouds ("_CloudsHeight", "_CloudsRotation")
//   TrailRenderer     a ribbon behind a moving point
//   ParticleEmitter   billboard particles
//   Material          colour, texture, named floats; TweenMaterialFloat/Color/Alpha
//   RenderWorld       the active ones of each kind, for backends
// Each is declared in templates by its type name; its header shows the fields.
#pragma once

#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/render_world.h"
#include "platform/render/sky.h"
#include "platform/render/trail_renderer.h"
