// Contacts of the physics world: surfaces and seams after each narrowphase, and the reports
// derived from Bullet's manifolds after each substep and at the step's end.
#include <algorithm>
#include <tuple>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/detail/physics_world_impl.h"
#include "platform/physics/rigidbody.h"

namespace platform::detail {
namespace {

// A solid pair counts as touching while its closest point is nearer than this; resting
// contacts hover around zero and must not flicker between begin and end.
constexpr float kSolidTouchDistance = 0.005f;
// Below this sliding speed (units per second) static friction holds instead of dynamic.
constexpr float kStaticFrictionSpeed = 0.05f;
// A box rising less than this above the surface a body rests on makes a seam, not a step.
constexpr float kSeamTolerance = 0.01f;
// Contacts whose normals lie this close to the resting surface's (cosine) also hold the body up.
constexpr float kSupportAlignment = 0.95f;
// Rounds of end reports caused by the reports themselves, delivered in the same step.
constexpr int kMaxEndRounds = 4;

btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point) {
  const btRigidBody* body = btRigidBody::upcast(object);
  if (!body) return btVector3(0, 0, 0);
  return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// Whether two boxes overlap (touching counts), the first grown by `margin` on every side:
// separating-axis test on the 15 axes of two boxes.
bool BoxesOverlap(const btTransform& a, btVector3 a_half, const btTransform& b,
                  const btVector3& b_half, float margin) {
  a_half += btVector3(margin, margin, margin);
  const btMatrix3x3& basis_a = a.getBasis();
  const btMatrix3x3 r = basis_a.transposeTimes(b.getBasis());     // b's axes in a's frame
  const btVector3 t = (b.getOrigin() - a.getOrigin()) * basis_a;  // b's centre in a's frame
  btScalar abs_r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) abs_r[i][j] = btFabs(r[i][j]) + btScalar(1e-6);  // parallel edges
  for (int i = 0; i < 3; ++i) {
    const btScalar extent =
        b_half[0] * abs_r[i][0] + b_half[1] * abs_r[i][1] + b_half[2] * abs_r[i][2];
    if (btFabs(t[i]) > a_half[i] + extent) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar extent =
        a_half[0] * abs_r[0][j] + a_half[1] * abs_r[1][j] + a_half[2] * abs_r[2][j];
    if (btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > extent + b_half[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar extent_a = a_half[i1] * abs_r[i2][j] + a_half[i2] * abs_r[i1][j];
      const btScalar extent_b = b_half[j1] * abs_r[i][j2] + b_half[j2] * abs_r[i][j1];
      if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > extent_a + extent_b) return false;
    }
  }
  return true;
}

bool IsDynamicBody(const btCollisionObject* object) {
  return object->getUserIndex() == kTagBody && !object->isStaticOrKinematicObject();
}

}  // namespace

// >> after each narrowphase

void PhysicsWorldImpl::AfterNarrowphase() {
  edge_candidates_.clear();
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) continue;
    const bool predictive = world_->IsPredictive(manifold);
    if (smooth_internal_edges && !predictive) {
      // Each dynamic body against each unmoving solid near it: the seam test's material.
      if (IsDynamicBody(o0) && !IsDynamicBody(o1)) edge_candidates_.push_back({o0, manifold, 1});
      if (IsDynamicBody(o1) && !IsDynamicBody(o0)) edge_candidates_.push_back({o1, manifold, 0});
    }
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      btManifoldPoint& point = manifold->getContactPoint(p);
      const ColliderRecord* c0 = Resolve(o0, point.m_index0);
      const ColliderRecord* c1 = Resolve(o1, point.m_index1);
      if (!c0 || !c1) continue;
      const SurfaceMaterial& m0 = MaterialOf(*c0);
      const SurfaceMaterial& m1 = MaterialOf(*c1);
      btVector3 relative =
          VelocityAt(o0, point.getPositionWorldOnA()) - VelocityAt(o1, point.getPositionWorldOnB());
      const btVector3& normal = point.m_normalWorldOnB;
      relative -= normal * normal.dot(relative);
      const bool sliding = relative.length2() > kStaticFrictionSpeed * kStaticFrictionSpeed;
      point.m_combinedFriction = CombineSurfaceValues(
          sliding ? m0.dynamic_friction : m0.static_friction, m0.friction_combine,
          sliding ? m1.dynamic_friction : m1.static_friction, m1.friction_combine);
      // Bullet keeps predictive contacts free of bounce; so do we.
      point.m_combinedRestitution = predictive
                                        ? 0
                                        : CombineSurfaceValues(m0.bounciness, m0.bounce_combine,
                                                               m1.bounciness, m1.bounce_combine);
    }
  }
  if (smooth_internal_edges) RemoveInternalEdgeContacts();
}

// A body sliding over a ground made of several boxes meets the side face of the next box at
// each seam; that contact pushes it back and up (the bump). The body rests on a neighbouring
// box at the same time, and the next box does not rise above that neighbour's surface: a
// contact on a box that sticks out less than the seam tolerance above the surface the body
// rests on, and that is not itself a supporting contact, is on a covered face. It is dropped;
// the boxes' top faces carry the body over the seam. A wall or a curb standing on the floor
// rises above it and keeps every contact.
void PhysicsWorldImpl::RemoveInternalEdgeContacts() {
  const auto side_of = [](const EdgeCandidate& c) {
    return c.static_side == 0 ? c.manifold->getBody0() : c.manifold->getBody1();
  };
  // A point's normal, from the manifold's unmoving side towards the body.
  const auto normal_of = [](const EdgeCandidate& c, const btManifoldPoint& point) {
    return c.static_side == 0 ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
  };
  const auto index_of = [](const EdgeCandidate& c, const btManifoldPoint& point) {
    return c.static_side == 0 ? point.m_index0 : point.m_index1;
  };
  const auto support = [](const btTransform& frame, const btVector3& half, const btVector3& axis) {
    const btMatrix3x3& basis = frame.getBasis();
    return frame.getOrigin().dot(axis) + half.x() * btFabs(basis.getColumn(0).dot(axis)) +
           half.y() * btFabs(basis.getColumn(1).dot(axis)) +
           half.z() * btFabs(basis.getColumn(2).dot(axis));
  };
  for (const EdgeCandidate& candidate : edge_candidates_) {
    btPersistentManifold* manifold = candidate.manifold;
    for (int p = manifold->getNumContacts() - 1; p >= 0; --p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      const ColliderRecord* touched = Resolve(side_of(candidate), index_of(candidate, point));
      btTransform touched_frame;
      btVector3 touched_half;
      if (!touched || !ColliderBox(*touched, touched_frame, touched_half)) continue;
      const btVector3 normal = normal_of(candidate, point);
      bool covered = false;
      for (const EdgeCandidate& rest : edge_candidates_) {
        if (rest.dynamic != candidate.dynamic || rest.manifold == manifold ||
            rest.manifold->getNumContacts() == 0)
          continue;
        const btManifoldPoint& resting = rest.manifold->getContactPoint(0);
        const ColliderRecord* surface = Resolve(side_of(rest), index_of(rest, resting));
        btTransform surface_frame;
        btVector3 surface_half;
        if (!surface || surface == touched || !ColliderBox(*surface, surface_frame, surface_half))
          continue;
        const btVector3 up = normal_of(rest, resting);
        if (normal.dot(up) > kSupportAlignment) continue;  // it holds the body up too
        const float rise =
            support(touched_frame, touched_half, up) - support(surface_frame, surface_half, up);
        if (rise < kSeamTolerance) {
          covered = true;
          break;
        }
      }
      if (covered) manifold->removeContactPoint(p);
    }
  }
}

// >> after each substep

void PhysicsWorldImpl::AfterSubstep() {
  PlaceCarriedTriggers();  // so triggers riding on bodies are looked at where they are now
  if (push_inspector) InspectPushes();
  LookAfterSubstep();
}

void PhysicsWorldImpl::InspectPushes() {
  pushes_.clear();
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getAppliedImpulse() <= 0) continue;
      const ColliderRecord* c0 = Resolve(o0, point.m_index0);
      const ColliderRecord* c1 = Resolve(o1, point.m_index1);
      if (!c0 || !c1 || c0 == c1 || c0->trigger || c1->trigger) continue;
      if (c0->id > c1->id) std::swap(c0, c1);
      auto same = [&](const SubstepPush& push) {
        return push.a == c0->component && push.b == c1->component;
      };
      auto found = std::find_if(pushes_.begin(), pushes_.end(), same);
      if (found == pushes_.end()) {
        pushes_.push_back({c0->component, c1->component, 0});
        found = pushes_.end() - 1;
      }
      found->impulse += point.getAppliedImpulse();
    }
  }
  push_inspector(substep_, pushes_);
}

bool PhysicsWorldImpl::Touching(const ColliderRecord& a, const ColliderRecord& b) const {
  const auto [low, high] = std::minmax(a.id, b.id);
  return TouchingIds(low, high);
}

bool PhysicsWorldImpl::TouchingIds(std::uint64_t a_id, std::uint64_t b_id) const {
  Touch key;
  key.a_id = a_id;
  key.b_id = b_id;
  return std::binary_search(touching_.begin(), touching_.end(), key, ByIds);
}

// >> reports

void PhysicsWorldImpl::LookAfterSubstep() {
  samples_.clear();
  int order = 0;
  // Solid points close enough, or pushed on by this substep's solver (predicted ones included:
  // a push is a touch, however far apart the boxes were when it was predicted).
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0) continue;
    const bool predictive = world_->IsPredictive(manifold);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      const bool pushed = point.getAppliedImpulse() > 0;
      if (!pushed && (predictive || point.getDistance() > kSolidTouchDistance)) continue;
      ColliderRecord* c0 = Resolve(o0, point.m_index0);
      ColliderRecord* c1 = Resolve(o1, point.m_index1);
      if (!c0 || !c1 || c0 == c1 || c0->trigger || c1->trigger) continue;
      const bool swapped = c0->id > c1->id;
      if (swapped) std::swap(c0, c1);
      if (TouchingIds(c0->id, c1->id)) continue;
      samples_.push_back({c0, c1, MakePoint(point, swapped), order++});
    }
  }
  TriggerOverlaps(order, true);
  if (samples_.empty()) return;
  SortSamples();
  begins_.clear();
  enters_.clear();
  for (std::size_t i = 0; i < samples_.size();) {
    std::size_t j = i;
    while (j < samples_.size() && samples_[j].a == samples_[i].a && samples_[j].b == samples_[i].b)
      ++j;
    const Sample& first = samples_[i];
    const Touch touch{
        first.a->id, first.b->id, first.a, first.b, first.a->trigger || first.b->trigger, i, j - i};
    Began(touch);
    touching_.insert(std::upper_bound(touching_.begin(), touching_.end(), touch, ByIds), touch);
    i = j;
  }
  for (auto* group : {&begins_, &enters_})
    reports_.insert(reports_.end(), group->begin(), group->end());
}

void PhysicsWorldImpl::LookAtStepEnd() {
  samples_.clear();
  int order = 0;
  // Solid contacts from Bullet's manifolds (triggers get none: the dispatcher skips them).
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0 || world_->IsPredictive(manifold)) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kSolidTouchDistance) continue;
      ColliderRecord* c0 = Resolve(o0, point.m_index0);
      ColliderRecord* c1 = Resolve(o1, point.m_index1);
      if (!c0 || !c1 || c0 == c1 || c0->trigger || c1->trigger) continue;
      const bool swapped = c0->id > c1->id;
      if (swapped) std::swap(c0, c1);
      samples_.push_back({c0, c1, MakePoint(point, swapped), order++});
    }
  }
  TriggerOverlaps(order, false);
  SortSamples();

  current_.clear();
  for (std::size_t i = 0; i < samples_.size();) {
    std::size_t j = i;
    while (j < samples_.size() && samples_[j].a == samples_[i].a && samples_[j].b == samples_[i].b)
      ++j;
    const Sample& first = samples_[i];
    current_.push_back({first.a->id, first.b->id, first.a, first.b,
                        first.a->trigger || first.b->trigger, i, j - i});
    i = j;
  }
  // Box against box, Bullet makes points only while the shapes overlap, so a body resting or
  // sliding at a hair's breadth loses them now and then (and seams lose theirs on purpose).
  // A solid pair that touched ends only once the boxes are really apart.
  const std::size_t fresh = current_.size();
  for (const Touch& old : touching_) {
    if (old.trigger) continue;
    const auto same = [&](const Touch& t) { return t.a == old.a && t.b == old.b; };
    if (std::any_of(current_.begin(), current_.begin() + fresh, same)) continue;
    const btCollisionObject* a_object = BulletObjectOf(*old.a);
    const btCollisionObject* b_object = BulletObjectOf(*old.b);
    if (!a_object || !b_object || !NeedsPair(a_object, b_object)) continue;
    btTransform a_frame, b_frame;
    btVector3 a_half, b_half;
    if (!ColliderBox(*old.a, a_frame, a_half) || !ColliderBox(*old.b, b_frame, b_half)) continue;
    if (!BoxesOverlap(a_frame, a_half, b_frame, b_half, kSolidTouchDistance)) continue;
    current_.push_back(old);
    current_.back().first_sample = 0;
    current_.back().sample_count = 0;
  }
  if (current_.size() > fresh) std::sort(current_.begin(), current_.end(), ByIds);

  // What changed since the last look, in this order: ends, begins, exits, enters.
  ends_.clear();
  begins_.clear();
  exits_.clear();
  enters_.clear();
  const auto make = [](ReportKind kind, const Touch& t) {
    return Report{kind, t.a->object, t.b->object, t.a->component, t.b->component};
  };
  const auto gone = [&](const Touch& t) {
    if (!t.trigger) {
      ends_.push_back(make(ReportKind::kEnd, t));
      return;
    }
    // Entered and left within the step: it still gets its one stay, before the exit.
    const bool entered_now = std::any_of(reports_.begin(), reports_.end(), [&](const Report& r) {
      return r.kind == ReportKind::kEnter && r.a_collider == t.a->component &&
             r.b_collider == t.b->component;
    });
    if (entered_now) exits_.push_back(make(ReportKind::kStay, t));
    exits_.push_back(make(ReportKind::kExit, t));
  };
  std::size_t old_index = 0;
  for (const Touch& now : current_) {
    const auto key = std::make_pair(now.a_id, now.b_id);
    while (old_index < touching_.size() &&
           std::make_pair(touching_[old_index].a_id, touching_[old_index].b_id) < key)
      gone(touching_[old_index++]);
    const bool was_touching = old_index < touching_.size() &&
                              touching_[old_index].a_id == now.a_id &&
                              touching_[old_index].b_id == now.b_id;
    if (was_touching)
      ++old_index;
    else
      Began(now);
  }
  while (old_index < touching_.size()) gone(touching_[old_index++]);
  for (auto* group : {&ends_, &begins_, &exits_, &enters_})
    reports_.insert(reports_.end(), group->begin(), group->end());
  touching_.swap(current_);
}

// Trigger overlaps: every pair whose bounds meet, tested shape against shape. (Manifold points
// are no measure here: a point made where a body entered only grows deeper as it passes.)
void PhysicsWorldImpl::TriggerOverlaps(int& order, bool only_new) {
  btBroadphasePairArray& pairs = world_->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const auto* o0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
    if (o0->hasContactResponse() && o1->hasContactResponse()) continue;
    const auto each_collider = [](const btCollisionObject* object, auto&& call) {
      if (object->getUserIndex() == kTagCollider) {
        call(static_cast<ColliderRecord*>(object->getUserPointer()));
      } else {
        for (ColliderRecord* solid : static_cast<BodyRecord*>(object->getUserPointer())->solids)
          call(solid);
      }
    };
    each_collider(o0, [&](ColliderRecord* c0) {
      each_collider(o1, [&](ColliderRecord* c1) {
        if (c0 == c1 || !(c0->trigger || c1->trigger)) return;
        ColliderRecord* a = c0->id < c1->id ? c0 : c1;
        ColliderRecord* b = a == c0 ? c1 : c0;
        if (only_new && TouchingIds(a->id, b->id)) return;
        btTransform f0, f1;
        btVector3 h0, h1;
        if (!ColliderBox(*c0, f0, h0) || !ColliderBox(*c1, f1, h1)) return;
        if (!BoxesOverlap(f0, h0, f1, h1, 0)) return;
        samples_.push_back({a, b, ContactPoint{}, order++});
      });
    });
  }
}

ContactPoint PhysicsWorldImpl::MakePoint(const btManifoldPoint& point, bool swapped) {
  ContactPoint contact;
  contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
  contact.normal = FromBullet(point.m_normalWorldOnB);  // from body1 towards body0
  if (swapped) contact.normal = -contact.normal;
  contact.separation = point.getDistance();
  return contact;
}

void PhysicsWorldImpl::SortSamples() {
  // Pair by pair in creation order; within a pair the deepest point first.
  std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
    return std::tie(x.a->id, x.b->id, x.point.separation, x.order) <
           std::tie(y.a->id, y.b->id, y.point.separation, y.order);
  });
}

void PhysicsWorldImpl::Began(const Touch& touch) {
  if (touch.trigger) {
    enters_.push_back(Report{ReportKind::kEnter, touch.a->object, touch.b->object,
                             touch.a->component, touch.b->component});
    return;
  }
  const auto velocity_of = [](const ColliderRecord* c) {
    return c->body ? FromBullet(c->body->substep_start_velocity) : Vector3(0);
  };
  Report begin{ReportKind::kBegin, touch.a->object, touch.b->object, touch.a->component,
               touch.b->component};
  begin.first_point = report_points_.size();
  begin.point_count = touch.sample_count;
  for (std::size_t s = 0; s < touch.sample_count; ++s)
    report_points_.push_back(samples_[touch.first_sample + s].point);
  begin.relative_velocity = velocity_of(touch.a) - velocity_of(touch.b);
  begins_.push_back(begin);
}

void PhysicsWorldImpl::AddStays() {
  for (const Touch& t : touching_)
    if (t.trigger)
      reports_.push_back(
          Report{ReportKind::kStay, t.a->object, t.b->object, t.a->component, t.b->component});
}

template <class Call>
void PhysicsWorldImpl::SendTo(SceneObject& object, Call&& call) {
  // Hooks may add components; walk a copy and skip any that went away meanwhile.
  const std::size_t start = receivers_.size();
  for (const auto& component : object.Components()) receivers_.push_back(component.get());
  const std::size_t end = receivers_.size();
  for (std::size_t i = start; i < end; ++i) {
    Component* component = receivers_[i];
    if (!component->IsDestroyed() && component->IsActiveAndEnabled()) call(*component);
  }
  receivers_.resize(start);
}

void PhysicsWorldImpl::DeliverReports() {
  DeliverPendingEnds();
  // Reports point at objects that live at least until the frame ends, whatever the hooks do.
  std::vector<Report> reports;
  reports.swap(reports_);
  std::vector<ContactPoint> points;
  points.swap(report_points_);
  for (const Report& r : reports) {
    switch (r.kind) {
      case ReportKind::kBegin:
      case ReportKind::kEnd: {
        Contact to_a{r.b_object, r.b_collider, r.a_collider, {}, r.relative_velocity};
        to_a.points.assign(points.begin() + r.first_point,
                           points.begin() + r.first_point + r.point_count);
        Contact to_b{r.a_object, r.a_collider, r.b_collider, to_a.points, -r.relative_velocity};
        for (ContactPoint& p : to_b.points) p.normal = -p.normal;
        const bool begin = r.kind == ReportKind::kBegin;
        SendTo(*r.a_object,
               [&](Component& c) { begin ? c.OnContactBegin(to_a) : c.OnContactEnd(to_a); });
        SendTo(*r.b_object,
               [&](Component& c) { begin ? c.OnContactBegin(to_b) : c.OnContactEnd(to_b); });
        break;
      }
      case ReportKind::kEnter:
      case ReportKind::kStay:
      case ReportKind::kExit: {
        const TriggerContact to_a{r.b_object, r.b_collider, r.a_collider};
        const TriggerContact to_b{r.a_object, r.a_collider, r.b_collider};
        const ReportKind kind = r.kind;
        const auto send = [kind](Component& c, const TriggerContact& t) {
          if (kind == ReportKind::kEnter)
            c.OnTriggerEnter(t);
          else if (kind == ReportKind::kStay)
            c.OnTriggerStay(t);
          else
            c.OnTriggerExit(t);
        };
        SendTo(*r.a_object, [&](Component& c) { send(c, to_a); });
        SendTo(*r.b_object, [&](Component& c) { send(c, to_b); });
        break;
      }
    }
  }
  // Colliders the hooks switched off end their contacts right away.
  for (int round = 0; round < kMaxEndRounds && !pending_ends_.empty(); ++round)
    DeliverPendingEnds();
  // Keep the buffers for the next step.
  reports.clear();
  points.clear();
  reports_.swap(reports);
  report_points_.swap(points);
}

void PhysicsWorldImpl::DeliverPendingEnds() {
  std::vector<PendingEnd> ends;
  ends.swap(pending_ends_);
  for (const PendingEnd& end : ends) {
    SceneObject* a = end.a_object.get();
    SceneObject* b = end.b_object.get();
    // Once an object is gone there is no one to name as the other side: nothing is sent.
    if (!a || !b) continue;
    Component* a_collider = end.a_collider.get();
    Component* b_collider = end.b_collider.get();
    if (end.trigger) {
      const TriggerContact to_a{b, b_collider, a_collider};
      const TriggerContact to_b{a, a_collider, b_collider};
      SendTo(*a, [&](Component& c) { c.OnTriggerExit(to_a); });
      SendTo(*b, [&](Component& c) { c.OnTriggerExit(to_b); });
    } else {
      const Contact to_a{b, b_collider, a_collider, {}, Vector3(0)};
      const Contact to_b{a, a_collider, b_collider, {}, Vector3(0)};
      SendTo(*a, [&](Component& c) { c.OnContactEnd(to_a); });
      SendTo(*b, [&](Component& c) { c.OnContactEnd(to_b); });
    }
  }
}

}  // namespace platform::detail
