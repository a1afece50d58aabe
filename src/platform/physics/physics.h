// 3D physics for scene objects: bodies, constant forces, box colliders, surfaces, contacts and
// triggers. Include this one header.
//
//   SceneObject& car = engine.CreateObject("Car");
//   car.AddComponent<BoxCollider>().SetSize({1.6f, 1, 3.2f});
//   auto& body = car.AddComponent<Rigidbody>();
//   body.SetMass(5);
//   car.AddComponent<ConstantForce>().SetForce({0, 0, 100});
//   // components of the car receive OnContactBegin / OnTriggerStay ... (core/contact.h)
//
// Each component header lists its template fields. The engine owns the world (PhysicsWorld,
// one per engine); components join it when they become active and leave it when they become
// inactive, are disabled or destroyed. Reports hold plain pointers that are valid during the
// call only; keep a Ref<> to remember an object.
#pragma once

#include "platform/core/contact.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
