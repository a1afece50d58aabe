#include "platform/physics/physics_world.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/detail/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform {

// >> public face

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<detail::PhysicsWorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float step_seconds) {
  impl_->Step(step_seconds);
}

void PhysicsWorld::SetSmoothInternalEdges(bool smooth) {
  impl_->smooth_internal_edges = smooth;
}
bool PhysicsWorld::SmoothInternalEdges() const {
  return impl_->smooth_internal_edges;
}
std::size_t PhysicsWorld::BodyCount() const {
  return impl_->BodyCount();
}
std::size_t PhysicsWorld::ColliderCount() const {
  return impl_->ColliderCount();
}
std::size_t PhysicsWorld::TouchingPairCount() const {
  return impl_->TouchingPairCount();
}

bool PhysicsWorld::ColliderPose(const BoxCollider& collider, Vector3* center,
                                Quaternion* rotation) const {
  const detail::ColliderRecord* record = collider.record_;
  if (!record) return false;
  btTransform frame;
  btVector3 half;
  if (!impl_->ColliderBox(*record, frame, half)) return false;
  if (center) *center = detail::FromBullet(frame.getOrigin());
  if (rotation) *rotation = detail::FromBullet(frame.getRotation());
  return true;
}

bool PhysicsWorld::Touching(const BoxCollider& a, const BoxCollider& b) const {
  return a.record_ && b.record_ && impl_->Touching(*a.record_, *b.record_);
}

void PhysicsWorld::SetPushInspector(PushInspector inspector) {
  impl_->push_inspector = std::move(inspector);
}

namespace detail {
namespace {

// Bodies and colliders smaller than this are clamped, so Bullet never sees an empty box.
constexpr float kMinHalfExtent = 1e-4f;
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;
// Room around a body within which moved static colliders get their bounds updated, in units.
constexpr float kReachMargin = 1.0f;
// How many steps of its last move a moved static collider's broadphase bounds reach ahead.
constexpr float kStepsAhead = 8;

btVector3 HalfExtents(const Vector3& size, const Vector3& scale) {
  const Vector3 half = glm::max(glm::abs(size * scale) * 0.5f, Vector3(kMinHalfExtent));
  return ToBullet(half);
}

btTransform Translation(const btVector3& offset) {
  return btTransform(btQuaternion::getIdentity(), offset);
}

}  // namespace

Pose WorldPose(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  Pose pose{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
  for (const SceneObject* parent = object.Parent(); parent; parent = parent->Parent()) {
    const Transform& p = parent->GetTransform();
    // Most holders of a level only move (a part sliding on): adding is all that is left then.
    if (p.LocalRotation() == Quaternion(1, 0, 0, 0) && p.LocalScale() == Vector3(1)) {
      pose.position = p.LocalPosition() + pose.position;
      continue;
    }
    pose.position = p.LocalPosition() + p.LocalRotation() * (p.LocalScale() * pose.position);
    pose.rotation = p.LocalRotation() * pose.rotation;
    pose.scale = p.LocalScale() * pose.scale;
  }
  return pose;
}

void SteppingWorld::performDiscreteCollisionDetection() {
  if (!detection_fresh_) btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
  detection_fresh_ = false;
  owner_.AfterNarrowphase();  // surfaces depend on this substep's velocities
}

void SteppingWorld::internalSingleStepSimulation(btScalar seconds) {
  btDiscreteDynamicsWorld::internalSingleStepSimulation(seconds);
  owner_.AfterSubstep();
}

void SteppingWorld::DetectAfterStep() {
  btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
  owner_.AfterNarrowphase();
  detection_fresh_ = true;
}

// >> world

namespace {
// A level touches a few dozen pairs at most; Bullet's default pools of 4,096 cost start-up time
// and memory. Past these sizes Bullet allocates from the heap, so they bound nothing but waste.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}
}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<SteppingDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()) {
  world_ = std::make_unique<SteppingWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           configuration_.get(), *this);
  world_->setGravity(btVector3(0, PhysicsWorld::kGravity, 0));
  // Static colliders are moved by us and refreshed one by one when they move.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(&filter_);
  world_->getDispatchInfo().m_useContinuous = true;
  // Penetration is always resolved by position alone: at substeps this short the velocity form
  // would toss a landing box up again.
  world_->getSolverInfo().m_splitImpulse = 1;
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  // The solver stops iterating once its impulses settle (a round that moves them by about 1e-3
  // in all): a car sliding on the ground converges in a few of the ten iterations.
  world_->getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Components have left already (objects die before systems); this only covers stragglers.
  for (auto& collider : colliders_) {
    if (collider->standalone) world_->removeCollisionObject(collider->standalone.get());
    if (collider->component) collider->component->record_ = nullptr;
  }
  for (auto& body : bodies_) {
    if (body->in_world) world_->removeRigidBody(body->body.get());
    if (body->component) body->component->record_ = nullptr;
  }
  world_.reset();
}

// >> lookups

BodyRecord* PhysicsWorldImpl::BodyOn(const SceneObject& object) const {
  auto found = bodies_by_object_.find(&object);
  return found == bodies_by_object_.end() ? nullptr : found->second;
}

BodyRecord* PhysicsWorldImpl::OwnerOf(const SceneObject& object) const {
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (BodyRecord* body = BodyOn(*o)) return body;
  return nullptr;
}

BodyRecord* PhysicsWorldImpl::OwnerOf(ColliderRecord& c) const {
  const std::uint64_t hierarchy = SceneObject::HierarchyEpoch();
  if (c.owner_hierarchy != hierarchy || c.owner_bodies != bodies_epoch_) {
    c.owner = OwnerOf(*c.object);
    c.owner_hierarchy = hierarchy;
    c.owner_bodies = bodies_epoch_;
  }
  return c.owner;
}

ColliderRecord* PhysicsWorldImpl::Resolve(const btCollisionObject* object, int child) const {
  if (!object) return nullptr;
  if (object->getUserIndex() == kTagCollider)
    return static_cast<ColliderRecord*>(object->getUserPointer());
  if (object->getUserIndex() != kTagBody) return nullptr;
  const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
  if (body->solids.empty()) return nullptr;
  if (body->compound && child >= 0 && child < static_cast<int>(body->solids.size()))
    return body->solids[child];
  return body->solids.front();
}

PhysicsWorldImpl::Side PhysicsWorldImpl::SideOf(const btCollisionObject* object) const {
  Side side;
  if (object->getUserIndex() == kTagBody) {
    auto* body = static_cast<BodyRecord*>(object->getUserPointer());
    side.owner = body;
    side.dynamic = body->Dynamic();
    return side;
  }
  auto* collider = static_cast<ColliderRecord*>(object->getUserPointer());
  side.trigger = collider->trigger;
  side.owner = collider->carrier ? collider->carrier : OwnerOf(*collider);
  return side;
}

bool PhysicsWorldImpl::NeedsPair(const btCollisionObject* a, const btCollisionObject* b) const {
  const Side sa = SideOf(a);
  const Side sb = SideOf(b);
  if (sa.owner && sa.owner == sb.owner) return false;  // parts of one body
  if (sa.trigger || sb.trigger) return sa.owner || sb.owner;
  return sa.dynamic || sb.dynamic;
}

const SurfaceMaterial& PhysicsWorldImpl::MaterialOf(const ColliderRecord& record) const {
  const BodyRecord* body = record.body ? record.body : record.carrier;
  if (body && body->component->material_) return *body->component->material_;
  return record.component->material_;
}

bool PhysicsWorldImpl::ColliderBox(const ColliderRecord& record, btTransform& frame,
                                   btVector3& half) const {
  if (!record.shape) return false;
  half = record.shape->getHalfExtentsWithMargin();
  if (record.standalone) {
    frame = record.standalone->getWorldTransform();
    return true;
  }
  if (!record.body || !record.body->in_world) return false;
  frame = record.body->body->getWorldTransform();
  if (record.body->compound)
    frame = frame * record.body->compound->getChildTransform(record.child_index);
  return true;
}

// >> building

void PhysicsWorldImpl::RebuildShape(ColliderRecord& c, const Vector3& scale) {
  const BoxCollider& component = *c.component;
  c.shape = std::make_unique<btBoxShape>(HalfExtents(component.size_, scale));
  c.center = ToBullet(component.center_ * scale);
  c.built_size = component.size_;
  c.built_center = component.center_;
  c.built_scale = scale;
}

void PhysicsWorldImpl::MakeStandalone(ColliderRecord& c) {
  world_->Invalidate();
  const Pose pose = WorldPose(*c.object);
  RebuildShape(c, pose.scale);
  c.standalone = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *c.standalone;
  object.setCollisionShape(c.shape.get());
  int flags = object.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  object.setUserIndex(kTagCollider);
  object.setUserPointer(&c);
  object.setWorldTransform(ToBullet(pose) * Translation(c.center));
  world_->addCollisionObject(&object, kGroup, kMask);
  // Moved only by us; Bullet need not refresh its bounds every substep.
  object.forceActivationState(ISLAND_SLEEPING);
  c.now = pose;
  c.placed = pose;
  c.has_placed = true;
  c.has_ahead = false;  // the new object's bounds are its box
  c.step_move = btVector3(0, 0, 0);
  c.bounds_stale = false;
}

void PhysicsWorldImpl::DropStandalone(ColliderRecord& c) {
  if (!c.standalone) return;
  world_->Invalidate();
  world_->removeCollisionObject(c.standalone.get());
  c.standalone.reset();
}

void PhysicsWorldImpl::BuildBody(BodyRecord& b) {
  world_->Invalidate();
  Rigidbody& component = *b.component;
  const Pose pose = WorldPose(*b.object);
  btTransform object_frame = ToBullet(pose);
  if (b.in_world) {
    object_frame = b.body->getWorldTransform() * b.offset.inverse();
    world_->removeRigidBody(b.body.get());
    b.in_world = false;
  }

  // New shapes first; the old ones go only once the body no longer points at them.
  std::vector<std::unique_ptr<btBoxShape>> old_shapes;
  std::unique_ptr<btCompoundShape> old_compound = std::move(b.compound);
  std::sort(b.solids.begin(), b.solids.end(),
            [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
  for (ColliderRecord* solid : b.solids) {
    old_shapes.push_back(std::move(solid->shape));
    RebuildShape(*solid, pose.scale);
  }
  btCollisionShape* shape = nullptr;
  if (b.solids.size() == 1) {
    // A lone box: the body's frame sits at the box centre, its centre of mass.
    shape = b.solids.front()->shape.get();
    b.solids.front()->child_index = 0;
    b.offset = Translation(b.solids.front()->center);
  } else {
    b.compound = std::make_unique<btCompoundShape>(false);
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
      b.compound->addChildShape(Translation(b.solids[i]->center), b.solids[i]->shape.get());
      b.solids[i]->child_index = static_cast<int>(i);
    }
    shape = b.compound.get();
    b.offset = btTransform::getIdentity();
  }

  btVector3 inertia(0, 0, 0);
  const float mass = b.kinematic ? 0.0f : component.mass_;
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kTagBody);
    b.body->setUserPointer(&b);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
  }
  old_shapes.clear();
  old_compound.reset();

  btRigidBody& body = *b.body;
  int flags = body.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(
      btVector3(0, component.use_gravity_ && !b.kinematic ? PhysicsWorld::kGravity : 0, 0));
  body.setDamping(0, 0);  // drag is ours, applied once per step
  body.updateInertiaTensor();

  // Continuous collision once a substep moves the body more than its smallest half size.
  float smallest = 0;
  for (ColliderRecord* solid : b.solids) {
    const btVector3 half = solid->shape->getHalfExtentsWithMargin();
    const float m = std::min({half.x(), half.y(), half.z()});
    smallest = smallest == 0 ? m : std::min(smallest, m);
  }
  body.setCcdMotionThreshold(b.kinematic ? 0 : smallest);
  body.setCcdSweptSphereRadius(smallest * 0.8f);

  const btTransform frame = object_frame * b.offset;
  body.setWorldTransform(frame);
  body.setInterpolationWorldTransform(frame);
  if (b.kinematic) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body.setLinearVelocity(ToBullet(component.velocity_));
    body.setAngularVelocity(ToBullet(component.angular_velocity_ * kDegToRad));
  }
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());
  world_->addRigidBody(&body, kGroup, kMask);
  // Resting dynamic bodies (parked cars) may sleep; everything the layer does to one wakes it.
  body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  b.in_world = true;
  if (!b.has_placed) {
    b.placed = pose;
    b.has_placed = true;
  }
}

// >> registration

void PhysicsWorldImpl::AddBody(Rigidbody& component) {
  if (component.record_) return;
  SceneObject& object = component.Object();
  if (BodyOn(object)) {
    Log::Warning(fmt::format("{}: a second Rigidbody on one object is ignored", object.Path()));
    return;
  }
  auto made = std::make_unique<BodyRecord>();
  BodyRecord& b = *made;
  b.component = &component;
  b.object = &object;
  b.kinematic = component.kinematic_;
  component.record_ = &b;
  component.dirty_ = 0;
  bodies_by_object_[&object] = &b;
  bodies_.push_back(std::move(made));
  ++bodies_epoch_;
  // Colliders of the object that stood alone become part of the body.
  for (auto& c : colliders_) {
    if (c->object != &object) continue;
    DropStandalone(*c);
    if (c->trigger) {
      c->carrier = &b;
      b.triggers.push_back(c.get());
      MakeStandalone(*c);
    } else {
      c->body = &b;
      b.solids.push_back(c.get());
    }
  }
  for (auto& force : forces_)
    if (&force->Object() == &object) b.force = force;
  BuildBody(b);
}

void PhysicsWorldImpl::RemoveBody(Rigidbody& component) {
  BodyRecord* b = component.record_;
  if (!b) return;
  DestroyBodyRecord(*b);
}

void PhysicsWorldImpl::DestroyBodyRecord(BodyRecord& b) {
  world_->Invalidate();
  if (b.in_world) world_->removeRigidBody(b.body.get());
  b.in_world = false;
  b.component->record_ = nullptr;
  bodies_by_object_.erase(b.object);
  ++bodies_epoch_;
  // Its colliders stay, standing alone where the body left them.
  for (ColliderRecord* c : b.solids) {
    c->body = nullptr;
    c->child_index = -1;
    c->shape.reset();  // rebuilt by MakeStandalone; the body no longer uses it
  }
  std::vector<ColliderRecord*> loose = b.solids;
  loose.insert(loose.end(), b.triggers.begin(), b.triggers.end());
  b.solids.clear();
  b.triggers.clear();
  b.body.reset();
  b.compound.reset();
  std::erase_if(bodies_, [&](const std::unique_ptr<BodyRecord>& r) { return r.get() == &b; });
  for (ColliderRecord* c : loose) {
    DropStandalone(*c);
    c->carrier = nullptr;
    MakeStandalone(*c);
  }
}

void PhysicsWorldImpl::AddCollider(BoxCollider& component) {
  if (component.record_) return;
  auto made = std::make_unique<ColliderRecord>();
  ColliderRecord& c = *made;
  c.id = next_collider_id_++;
  c.component = &component;
  c.object = &component.Object();
  c.trigger = component.trigger_;
  component.record_ = &c;
  component.shape_dirty_ = false;
  component.trigger_dirty_ = false;
  colliders_.push_back(std::move(made));
  BodyRecord* body = BodyOn(*c.object);
  if (body && !c.trigger) {
    c.body = body;
    body->solids.push_back(&c);
    BuildBody(*body);
  } else {
    c.carrier = body;
    if (body) body->triggers.push_back(&c);
    MakeStandalone(c);
  }
}

void PhysicsWorldImpl::RemoveCollider(BoxCollider& component) {
  if (ColliderRecord* c = component.record_) DestroyColliderRecord(*c);
}

void PhysicsWorldImpl::DestroyColliderRecord(ColliderRecord& c) {
  EndTouchesOf(c);
  c.component->record_ = nullptr;
  DropStandalone(c);
  if (BodyRecord* body = c.body) {
    std::erase(body->solids, &c);
    c.body = nullptr;
    BuildBody(*body);  // the body stops using this collider's shape before it goes
  }
  if (BodyRecord* carrier = c.carrier) std::erase(carrier->triggers, &c);
  std::erase_if(colliders_,
                [&](const std::unique_ptr<ColliderRecord>& r) { return r.get() == &c; });
}

void PhysicsWorldImpl::EndTouchesOf(const ColliderRecord& c) {
  for (const Touch& touch : touching_) {
    if (touch.a != &c && touch.b != &c) continue;
    pending_ends_.push_back(
        {touch.a->object, touch.b->object, touch.a->component, touch.b->component, touch.trigger});
  }
  std::erase_if(touching_, [&](const Touch& t) { return t.a == &c || t.b == &c; });
}

void PhysicsWorldImpl::AddForce(ConstantForce& component) {
  if (std::find(forces_.begin(), forces_.end(), &component) != forces_.end()) return;
  forces_.push_back(&component);
  if (BodyRecord* body = BodyOn(component.Object())) body->force = &component;
}

void PhysicsWorldImpl::RemoveForce(ConstantForce& component) {
  std::erase(forces_, &component);
  for (auto& body : bodies_)
    if (body->force == &component) body->force = nullptr;
}

// >> the step

void PhysicsWorldImpl::Step(float step_seconds) {
  step_seconds_ = step_seconds;
  SyncRecords();
  PlaceObjects();

  // Drag, once per step, as the game's tuning expects: v <- v / (1 + drag * dt).
  for (auto& b : bodies_) {
    btRigidBody& body = *b->body;
    b->step_start_velocity = b->Dynamic() ? body.getLinearVelocity() : btVector3(0, 0, 0);
    if (!b->Dynamic()) continue;
    const Rigidbody& component = *b->component;
    body.setLinearVelocity(body.getLinearVelocity() / (1 + component.drag_ * step_seconds));
    body.setAngularVelocity(body.getAngularVelocity() /
                            (1 + component.angular_drag_ * step_seconds));
  }

  const float substep = step_seconds / PhysicsWorld::kSubsteps;
  late_impulses_.resize(bodies_.size());
  reports_.clear();
  report_points_.clear();
  PlaceCarriedTriggers();  // each substep places them again once it has moved the bodies
  for (int i = 0; i < PhysicsWorld::kSubsteps; ++i) {
    substep_ = i;
    for (auto& b : bodies_)
      b->substep_start_velocity =
          i == 0 || !b->Dynamic() ? b->step_start_velocity : b->body->getLinearVelocity();
    // Bullet clears forces after each call, so they go in before every substep. Bullet moves a
    // body by its velocity after the force's whole push, which runs it ahead of the true path
    // by half a substep's push (over a tenth of a unit after the car's launch). Half the
    // push goes in before the substep and half after, so a constant force moves a body exactly
    // as it should, whatever the substep's length.
    for (std::size_t k = 0; k < bodies_.size(); ++k) {
      BodyRecord& b = *bodies_[k];
      late_impulses_[k] = btVector3(0, 0, 0);
      if (!b.Dynamic()) continue;
      btVector3 force = ToBullet(b.component->pending_force_);
      if (const ConstantForce* constant = b.force; constant && !constant->IsDestroyed()) {
        force += ToBullet(constant->force_);
        force += b.body->getWorldTransform().getBasis() * ToBullet(constant->relative_force_);
      }
      if (!force.fuzzyZero()) {
        b.body->activate(true);
        b.body->applyCentralForce(force * 0.5f);
        late_impulses_[k] = force * (0.5f * substep);
      }
    }
    world_->stepSimulation(substep, 0);
    for (std::size_t k = 0; k < bodies_.size(); ++k)
      if (!late_impulses_[k].isZero()) bodies_[k]->body->applyCentralImpulse(late_impulses_[k]);
  }

  for (auto& b : bodies_)
    if (b->Dynamic()) b->substep_start_velocity = b->body->getLinearVelocity();
  world_->DetectAfterStep();
  LookAtStepEnd();
  AddStays();
  WriteBack();
  DeliverReports();
}

void PhysicsWorldImpl::SyncRecords() {
  // Objects marked for destruction leave now; their own components hear nothing more.
  for (std::size_t i = colliders_.size(); i-- > 0;) {
    ColliderRecord& c = *colliders_[i];
    if (c.component->IsDestroyed() || c.object->IsDestroyed()) DestroyColliderRecord(c);
  }
  for (std::size_t i = bodies_.size(); i-- > 0;) {
    BodyRecord& b = *bodies_[i];
    if (b.component->IsDestroyed() || b.object->IsDestroyed()) DestroyBodyRecord(b);
  }
  // A changed trigger flag: the collider leaves and comes back as a new one.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    BoxCollider& component = *colliders_[i]->component;
    if (!component.trigger_dirty_) continue;
    DestroyColliderRecord(*colliders_[i]);
    AddCollider(component);  // appended: the loop reaches it again, clean
    --i;
  }

  // Poses are recomposed only where something up the chain changed since the last step.
  for (auto& b : bodies_) {
    const std::uint64_t stamp = b->object->GetTransform().ChainStamp();
    if (stamp == b->now_stamp) continue;
    b->now = WorldPose(*b->object);
    b->now_stamp = stamp;
  }
  std::vector<BodyRecord*> reshaped;
  for (auto& c : colliders_) {
    BoxCollider& component = *c->component;
    const BodyRecord* body = c->body ? c->body : c->carrier;
    if (body) {
      c->now = body->now;
      c->now_stamp = 0;
    } else if (const std::uint64_t stamp = c->object->GetTransform().ChainStamp();
               stamp != c->now_stamp) {
      c->now = WorldPose(*c->object);
      c->now_stamp = stamp;
    }
    const bool changed = component.shape_dirty_ || component.size_ != c->built_size ||
                         component.center_ != c->built_center || c->now.scale != c->built_scale;
    component.shape_dirty_ = false;
    if (!changed) continue;
    if (c->body) {
      reshaped.push_back(c->body);
    } else {
      DropStandalone(*c);
      MakeStandalone(*c);
    }
  }

  for (auto& b : bodies_) {
    Rigidbody& component = *b->component;
    const unsigned dirty = component.dirty_;
    component.dirty_ = 0;
    const bool flipped = component.kinematic_ != b->kinematic;
    b->kinematic = component.kinematic_;
    if (flipped || std::find(reshaped.begin(), reshaped.end(), b.get()) != reshaped.end()) {
      BuildBody(*b);  // takes mass, gravity and velocities from the component
      continue;
    }
    btRigidBody& body = *b->body;
    if ((dirty & ~Rigidbody::kDirtySleep) && b->Dynamic()) body.activate(true);
    if ((dirty & Rigidbody::kDirtyMass) && b->Dynamic()) {
      btVector3 inertia(0, 0, 0);
      body.getCollisionShape()->calculateLocalInertia(component.mass_, inertia);
      body.setMassProps(component.mass_, inertia);
      body.updateInertiaTensor();
    }
    if ((dirty & Rigidbody::kDirtyGravity) && b->Dynamic())
      body.setGravity(btVector3(0, component.use_gravity_ ? PhysicsWorld::kGravity : 0, 0));
    if ((dirty & Rigidbody::kDirtyVelocity) && b->Dynamic())
      body.setLinearVelocity(ToBullet(component.velocity_));
    if ((dirty & Rigidbody::kDirtyAngularVelocity) && b->Dynamic())
      body.setAngularVelocity(ToBullet(component.angular_velocity_ * kDegToRad));
    if ((dirty & Rigidbody::kDirtySleep) && b->Dynamic()) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.setActivationState(ISLAND_SLEEPING);
      b->held_asleep = true;
    }
  }
}

void PhysicsWorldImpl::PlaceObjects() {
  // Bodies moved by the scene (or kinematic ones following it) jump to their object's pose;
  // a teleport keeps the velocity, and Bullet sees no motion, so nothing is swept on the way.
  for (auto& b : bodies_) {
    if (b->has_placed && b->now == b->placed) continue;
    world_->Invalidate();
    const btTransform frame = ToBullet(b->now) * b->offset;
    b->body->setWorldTransform(frame);
    b->body->setInterpolationWorldTransform(frame);
    // A body put to sleep stays asleep while the scene carries it; Bullet refreshes only awake
    // bounds. One that fell asleep by itself wakes.
    if (b->held_asleep && b->body->getActivationState() == ISLAND_SLEEPING)
      world_->updateSingleAabb(b->body.get());
    else if (b->Dynamic())
      b->body->activate(true);
    b->placed = b->now;
    b->has_placed = true;
  }
  // A moved static collider takes its new pose at once, but its bounds in the broadphase follow
  // only once a body could reach it: the bounds only find pairs, and static colliders pair with
  // nothing but bodies and the triggers they carry. So a whole level sliding under the camera
  // costs a few bound updates near the cars instead of re-inserting every collider every step.
  bool any_stale = false;
  for (auto& c : colliders_) {
    if (!c->standalone || c->carrier) continue;
    if (!c->has_placed || c->now != c->placed) {
      world_->Invalidate();
      c->standalone->setWorldTransform(ToBullet(c->now) * Translation(c->center));
      c->step_move =
          c->has_placed ? ToBullet(c->now.position - c->placed.position) : btVector3(0, 0, 0);
      c->placed = c->now;
      c->has_placed = true;
      c->bounds_stale = true;
    } else if (c->has_ahead && !c->step_move.isZero()) {
      c->step_move = btVector3(0, 0, 0);  // it came to rest: its bounds shrink back to the box
      c->bounds_stale = true;
    }
    any_stale = any_stale || c->bounds_stale;
  }
  if (!any_stale) return;
  reach_.clear();
  for (auto& b : bodies_) {
    if (!b->in_world) continue;
    // Twice this step's travel, so a push within the step stays covered.
    const btVector3 travel = b->body->getLinearVelocity().absolute() * (2 * step_seconds_) +
                             btVector3(kReachMargin, kReachMargin, kReachMargin);
    Reach reach;
    b->body->getAabb(reach.min, reach.max);
    for (const ColliderRecord* trigger : b->triggers) {
      btVector3 low, high;
      trigger->standalone->getCollisionShape()->getAabb(trigger->standalone->getWorldTransform(),
                                                        low, high);
      reach.min.setMin(low);
      reach.max.setMax(high);
    }
    reach.min -= travel;
    reach.max += travel;
    reach_.push_back(reach);
  }
  for (auto& c : colliders_) {
    if (!c->bounds_stale) continue;
    btVector3 low, high;
    c->shape->getAabb(c->standalone->getWorldTransform(), low, high);
    const bool reachable = std::any_of(reach_.begin(), reach_.end(), [&](const Reach& r) {
      return TestAabbAgainstAabb2(low, high, r.min, r.max);
    });
    if (!reachable) continue;
    c->bounds_stale = false;
    const bool moving = !c->step_move.isZero();
    if (moving && c->has_ahead && c->ahead_min.x() <= low.x() && c->ahead_min.y() <= low.y() &&
        c->ahead_min.z() <= low.z() && high.x() <= c->ahead_max.x() &&
        high.y() <= c->ahead_max.y() && high.z() <= c->ahead_max.z())
      continue;  // still inside the bounds the broadphase holds
    // The broadphase gets the box swept some steps further along its move, so a part sliding
    // on near a car is refreshed every few steps instead of every step. Wider bounds only find
    // pairs sooner; the narrowphase decides contacts.
    const btVector3 ahead = c->step_move * kStepsAhead;
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    c->ahead_min = low;
    c->ahead_min.setMin(low + ahead);
    c->ahead_min -= threshold;
    c->ahead_max = high;
    c->ahead_max.setMax(high + ahead);
    c->ahead_max += threshold;
    c->has_ahead = moving;
    broadphase_->setAabb(c->standalone->getBroadphaseHandle(), c->ahead_min, c->ahead_max,
                         dispatcher_.get());
  }
}

void PhysicsWorldImpl::PlaceCarriedTriggers() {
  for (auto& b : bodies_) {
    if (b->triggers.empty()) continue;
    const btTransform object_frame = b->body->getWorldTransform() * b->offset.inverse();
    for (ColliderRecord* trigger : b->triggers) {
      trigger->standalone->setWorldTransform(object_frame * Translation(trigger->center));
      world_->updateSingleAabb(trigger->standalone.get());
    }
  }
}

void PhysicsWorldImpl::WriteBack() {
  for (auto& b : bodies_) {
    Rigidbody& component = *b->component;
    component.pending_force_ = Vector3(0);
    if (!b->Dynamic()) continue;
    const btRigidBody& body = *b->body;
    if (body.getActivationState() != ISLAND_SLEEPING) b->held_asleep = false;  // woken
    const btTransform object_frame = body.getWorldTransform() * b->offset.inverse();
    Transform& transform = b->object->GetTransform();
    transform.SetPosition(FromBullet(object_frame.getOrigin()));
    transform.SetRotation(FromBullet(object_frame.getRotation()));
    // Read back the way the next step reads, so only a real move counts as one.
    b->placed = WorldPose(*b->object);
    b->has_placed = true;
    component.velocity_ = FromBullet(body.getLinearVelocity());
    component.angular_velocity_ = FromBullet(body.getAngularVelocity()) * kRadToDeg;
  }
}

}  // namespace detail
}  // namespace platform
