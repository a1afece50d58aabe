// Contacts of the physics world: surfaces and seams after each narrowphase, and the reports
// derived from Bullet's manifolds after each step.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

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
// How far a contact point may lie outside a neighbouring static box and still count as inside
// it: adjacent ground boxes may be this far apart and still make one seamless floor.
constexpr float kSeamTolerance = 0.01f;
// How far along the contact normal the covered-face test looks (beyond the tolerance).
constexpr float kSeamProbe = kSeamTolerance * 1.2f;
// Rounds of end reports caused by the reports themselves, delivered in the same step.
constexpr int kMaxEndRounds = 4;

btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point) {
  const btRigidBody* body = btRigidBody::upcast(object);
  if (!body) return btVector3(0, 0, 0);
  return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

bool Inside(const btTransform& frame, const btVector3& half, const btVector3& point) {
  const btVector3 local = frame.invXform(point);
  return btFabs(local.x()) <= half.x() + kSeamTolerance &&
         btFabs(local.y()) <= half.y() + kSeamTolerance &&
         btFabs(local.z()) <= half.z() + kSeamTolerance;
}

// Distance between two boxes, negative while they overlap.
float BoxDistance(const btBoxShape& a, const btTransform& a_frame, const btBoxShape& b,
                  const btTransform& b_frame) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver penetration;
  btGjkPairDetector detector(&a, &b, &simplex, &penetration);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = a_frame;
  input.m_transformB = b_frame;
  btPointCollector result;
  detector.getClosestPoints(input, result, nullptr);
  return result.m_hasResult ? result.m_distance : BT_LARGE_FLOAT;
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
      btVector3 relative = VelocityAt(o0, point.getPositionWorldOnA()) -
                           VelocityAt(o1, point.getPositionWorldOnB());
      const btVector3& normal = point.m_normalWorldOnB;
      relative -= normal * normal.dot(relative);
      const bool sliding = relative.length2() > kStaticFrictionSpeed * kStaticFrictionSpeed;
      point.m_combinedFriction = CombineSurfaceValues(
          sliding ? m0.dynamic_friction : m0.static_friction, m0.friction_combine,
          sliding ? m1.dynamic_friction : m1.static_friction, m1.friction_combine);
      // Bullet keeps predictive contacts free of bounce; so do we.
      point.m_combinedRestitution =
          predictive ? 0
                     : CombineSurfaceValues(m0.bounciness, m0.bounce_combine, m1.bounciness,
                                            m1.bounce_combine);
    }
  }
  if (smooth_internal_edges) RemoveInternalEdgeContacts();
}

// A body sliding over a ground made of several boxes meets the side face of the next box at
// each seam; that contact pushes it back and up (the bump). A contact point on a static box that
// lies inside another static box the body is near, and stays inside it a little way along the
// contact normal, is on such a covered face: drop it. The neighbouring box's own contact carries
// the body over the seam; a top-face point near the seam survives (its normal leaves the
// neighbour), and so do the upper points of a wall standing on the ground.
void PhysicsWorldImpl::RemoveInternalEdgeContacts() {
  for (const EdgeCandidate& candidate : edge_candidates_) {
    btPersistentManifold* manifold = candidate.manifold;
    if (manifold->getNumContacts() == 0) continue;
    const btCollisionObject* unmoving =
        candidate.static_side == 0 ? manifold->getBody0() : manifold->getBody1();
    for (int p = manifold->getNumContacts() - 1; p >= 0; --p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      const btVector3& on_static = candidate.static_side == 0 ? point.getPositionWorldOnA()
                                                              : point.getPositionWorldOnB();
      // Normal from the static box towards the body.
      const btVector3 outwards =
          candidate.static_side == 0 ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
      const btVector3 probe = on_static + outwards * kSeamProbe;
      const ColliderRecord* touched =
          Resolve(unmoving, candidate.static_side == 0 ? point.m_index0 : point.m_index1);
      bool covered = false;
      for (const EdgeCandidate& other : edge_candidates_) {
        if (covered) break;
        if (other.dynamic != candidate.dynamic) continue;
        const btCollisionObject* neighbour =
            other.static_side == 0 ? other.manifold->getBody0() : other.manifold->getBody1();
        // Every solid box of the neighbour (a kinematic body may hold several).
        const auto test = [&](const ColliderRecord* box) {
          btTransform frame;
          btVector3 half;
          if (box && box != touched && ColliderBox(*box, frame, half) && Inside(frame, half, on_static) &&
              Inside(frame, half, probe))
            covered = true;
        };
        if (neighbour->getUserIndex() == kTagBody) {
          for (const ColliderRecord* solid : static_cast<const BodyRecord*>(neighbour->getUserPointer())->solids)
            test(solid);
        } else {
          test(static_cast<const ColliderRecord*>(neighbour->getUserPointer()));
        }
      }
      if (covered) manifold->removeContactPoint(p);
    }
  }
}

// >> reports

void PhysicsWorldImpl::DeriveContacts() {
  samples_.clear();
  int order = 0;
  const int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0 || world_->IsPredictive(manifold)) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      ColliderRecord* c0 = Resolve(o0, point.m_index0);
      ColliderRecord* c1 = Resolve(o1, point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool trigger = c0->trigger || c1->trigger;
      // Triggers: real overlap only. Solids: touching within the resting tolerance.
      if (point.getDistance() > (trigger ? 0.0f : kSolidTouchDistance)) continue;
      ContactPoint contact;
      contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      contact.normal = FromBullet(point.m_normalWorldOnB);  // from body1 towards body0
      contact.separation = point.getDistance();
      if (c0->id > c1->id) {
        std::swap(c0, c1);
        contact.normal = -contact.normal;
      }
      samples_.push_back({c0, c1, contact, order++});
    }
  }
  // Pair by pair in creation order; within a pair the deepest point first.
  std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
    return std::tie(x.a->id, x.b->id, x.point.separation, x.order) <
           std::tie(y.a->id, y.b->id, y.point.separation, y.order);
  });

  current_.clear();
  report_points_.clear();
  std::vector<std::pair<std::size_t, std::size_t>> point_ranges;  // per entry of current_
  for (std::size_t i = 0; i < samples_.size();) {
    std::size_t j = i;
    while (j < samples_.size() && samples_[j].a == samples_[i].a && samples_[j].b == samples_[i].b) ++j;
    const Sample& first = samples_[i];
    current_.push_back({first.a->id, first.b->id, first.a, first.b, first.a->trigger || first.b->trigger});
    point_ranges.emplace_back(i, j - i);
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
    if (BoxDistance(*old.a->shape, a_frame, *old.b->shape, b_frame) > kSolidTouchDistance) continue;
    current_.push_back(old);
    point_ranges.emplace_back(0, 0);
  }
  if (current_.size() > fresh) {
    std::vector<std::size_t> order(current_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      return std::tie(current_[x].a_id, current_[x].b_id) < std::tie(current_[y].a_id, current_[y].b_id);
    });
    std::vector<Touch> sorted_touches;
    std::vector<std::pair<std::size_t, std::size_t>> sorted_ranges;
    for (std::size_t i : order) {
      sorted_touches.push_back(current_[i]);
      sorted_ranges.push_back(point_ranges[i]);
    }
    current_.swap(sorted_touches);
    point_ranges.swap(sorted_ranges);
  }

  reports_.clear();
  std::vector<Report> ends, begins, exits, enters, stays;
  const auto velocity_of = [](const ColliderRecord* c) {
    return c->body ? FromBullet(c->body->step_start_velocity) : Vector3(0);
  };
  const auto make = [](ReportKind kind, const Touch& t) {
    return Report{kind, t.a->object, t.b->object, t.a->component, t.b->component};
  };
  std::size_t old_index = 0;
  for (std::size_t n = 0; n < current_.size(); ++n) {
    const Touch& now = current_[n];
    const auto key = std::make_pair(now.a_id, now.b_id);
    while (old_index < touching_.size() &&
           std::make_pair(touching_[old_index].a_id, touching_[old_index].b_id) < key) {
      const Touch& gone = touching_[old_index++];
      (gone.trigger ? exits : ends).push_back(make(gone.trigger ? ReportKind::kExit : ReportKind::kEnd, gone));
    }
    const bool was_touching = old_index < touching_.size() && touching_[old_index].a_id == now.a_id &&
                              touching_[old_index].b_id == now.b_id;
    if (was_touching) ++old_index;
    if (now.trigger) {
      if (!was_touching) enters.push_back(make(ReportKind::kEnter, now));
      stays.push_back(make(ReportKind::kStay, now));
    } else if (!was_touching) {
      Report begin = make(ReportKind::kBegin, now);
      begin.first_point = report_points_.size();
      begin.point_count = point_ranges[n].second;
      for (std::size_t s = 0; s < point_ranges[n].second; ++s)
        report_points_.push_back(samples_[point_ranges[n].first + s].point);
      begin.relative_velocity = velocity_of(now.a) - velocity_of(now.b);
      begins.push_back(begin);
    }
  }
  while (old_index < touching_.size()) {
    const Touch& gone = touching_[old_index++];
    (gone.trigger ? exits : ends).push_back(make(gone.trigger ? ReportKind::kExit : ReportKind::kEnd, gone));
  }
  for (auto* group : {&ends, &begins, &exits, &enters, &stays})
    reports_.insert(reports_.end(), group->begin(), group->end());
  touching_.swap(current_);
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
        to_a.points.assign(points.begin() + r.first_point, points.begin() + r.first_point + r.point_count);
        Contact to_b{r.a_object, r.a_collider, r.b_collider, to_a.points, -r.relative_velocity};
        for (ContactPoint& p : to_b.points) p.normal = -p.normal;
        const bool begin = r.kind == ReportKind::kBegin;
        SendTo(*r.a_object, [&](Component& c) { begin ? c.OnContactBegin(to_a) : c.OnContactEnd(to_a); });
        SendTo(*r.b_object, [&](Component& c) { begin ? c.OnContactBegin(to_b) : c.OnContactEnd(to_b); });
        break;
      }
      case ReportKind::kEnter:
      case ReportKind::kStay:
      case ReportKind::kExit: {
        const TriggerContact to_a{r.b_object, r.b_collider, r.a_collider};
        const TriggerContact to_b{r.a_object, r.a_collider, r.b_collider};
        const ReportKind kind = r.kind;
        const auto send = [kind](Component& c, const TriggerContact& t) {
          if (kind == ReportKind::kEnter) c.OnTriggerEnter(t);
          else if (kind == ReportKind::kStay) c.OnTriggerStay(t);
          else c.OnTriggerExit(t);
        };
        SendTo(*r.a_object, [&](Component& c) { send(c, to_a); });
        SendTo(*r.b_object, [&](Component& c) { send(c, to_b); });
        break;
      }
    }
  }
  // Colliders the hooks switched off end their contacts right away.
  for (int round = 0; round < kMaxEndRounds && !pending_ends_.empty(); ++round) DeliverPendingEnds();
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
