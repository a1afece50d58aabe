// Inside of the physics world: the Bullet objects behind each body and collider, and the step.
// Bullet headers appear only here and in the physics .cpp files.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/contact.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_world.h"

namespace platform {

class BoxCollider;
class ConstantForce;
class Rigidbody;
class SceneObject;

namespace detail {

// Scene-space pose of an object, composed up its parent chain.
struct Pose {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};
  bool operator==(const Pose&) const = default;
};
Pose WorldPose(const SceneObject& object);

inline btVector3 ToBullet(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBullet(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quaternion& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBullet(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBullet(const Pose& pose) {
  return btTransform(ToBullet(pose.rotation), ToBullet(pose.position));
}

// What a Bullet object's user index says its user pointer is.
enum BulletTag : int { kTagBody = 1, kTagCollider = 2 };

struct BodyRecord;

struct ColliderRecord {
  std::uint64_t id = 0;  // creation order; orders every report
  BoxCollider* component = nullptr;
  SceneObject* object = nullptr;
  bool trigger = false;
  BodyRecord* body = nullptr;     // a solid part of this body's shape
  BodyRecord* carrier = nullptr;  // a trigger riding with the body on its object
  int child_index = -1;           // in the body's compound shape
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCollisionObject> standalone;  // static colliders and every trigger
  btVector3 center{0, 0, 0};                      // scaled offset in the object's frame
  Vector3 built_size{0}, built_center{0}, built_scale{0};
  Pose now;     // this step's object pose (standalone colliders)
  Pose placed;  // pose the standalone object was last given
  bool has_placed = false;
  std::uint64_t now_stamp = 0;   // the object's chain stamp when `now` was composed
  bool bounds_stale = false;     // moved, but the broadphase still has its old bounds
  btVector3 step_move{0, 0, 0};  // how far the last step moved it
  // The bounds the broadphase holds once they were set here (moved colliders only).
  btVector3 ahead_min{0, 0, 0}, ahead_max{0, 0, 0};
  bool has_ahead = false;
  // The body this collider moves with, found up its parents; kept while neither the hierarchy
  // nor the set of bodies changes.
  BodyRecord* owner = nullptr;
  std::uint64_t owner_hierarchy = UINT64_MAX, owner_bodies = UINT64_MAX;
};

struct BodyRecord {
  Rigidbody* component = nullptr;
  SceneObject* object = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // unless exactly one solid collider
  std::vector<ColliderRecord*> solids;        // in creation order = compound child order
  std::vector<ColliderRecord*> triggers;
  btTransform offset = btTransform::getIdentity();  // body frame within the object's frame
  bool kinematic = false;
  bool in_world = false;
  Pose now;     // this step's object pose
  Pose placed;  // object pose the body last had, after a teleport or a write-back
  bool has_placed = false;
  std::uint64_t now_stamp = 0;  // the object's chain stamp when `now` was composed
  btVector3 step_start_velocity{0, 0, 0};
  btVector3 substep_start_velocity{0, 0, 0};  // what a contact begun in the substep reports
  ConstantForce* force = nullptr;
  bool held_asleep = false;  // put to sleep by Sleep(); the scene carrying it keeps it asleep
  bool Dynamic() const { return !kinematic; }
};

class PhysicsWorldImpl;

// Triggers need no narrowphase of Bullet's: their overlaps are measured shape against shape.
class SteppingDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!a->hasContactResponse() || !b->hasContactResponse()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Bullet's world with two hooks: after each substep's narrowphase, our surfaces and seams; after
// each substep, a look at what it touched.
class SteppingWorld : public btDiscreteDynamicsWorld {
 public:
  SteppingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* configuration,
                PhysicsWorldImpl& owner)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), owner_(owner) {}
  void performDiscreteCollisionDetection() override;
  // One substep: Bullet's, then ours (what the substep touched).
  void internalSingleStepSimulation(btScalar seconds) override;
  // Collision detection at the poses the step ended with, for the step's last look at contacts.
  // Until something moves or changes, the next substep reuses it instead of detecting again.
  void DetectAfterStep();
  void Invalidate() { detection_fresh_ = false; }
  bool IsPredictive(const btPersistentManifold* manifold) const {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
      if (m_predictiveManifolds[i] == manifold) return true;
    return false;
  }

 private:
  PhysicsWorldImpl& owner_;
  bool detection_fresh_ = false;
};

class PhysicsWorldImpl {
 public:
  PhysicsWorldImpl();
  ~PhysicsWorldImpl();

  void Step(float step_seconds);

  // >> registration, from the components' OnActivate / OnDeactivate
  void AddBody(Rigidbody& component);
  void RemoveBody(Rigidbody& component);
  void AddCollider(BoxCollider& component);
  void RemoveCollider(BoxCollider& component);
  void AddForce(ConstantForce& component);
  void RemoveForce(ConstantForce& component);

  // >> Bullet hooks
  bool NeedsPair(const btCollisionObject* a, const btCollisionObject* b) const;
  void AfterNarrowphase();
  void AfterSubstep();

  // >> inspection
  std::size_t BodyCount() const { return bodies_.size(); }
  std::size_t ColliderCount() const { return colliders_.size(); }
  std::size_t TouchingPairCount() const { return touching_.size(); }
  bool ColliderBox(const ColliderRecord& record, btTransform& frame, btVector3& half) const;
  bool Touching(const ColliderRecord& a, const ColliderRecord& b) const;
  bool smooth_internal_edges = true;
  PhysicsWorld::PushInspector push_inspector;

 private:
  struct OverlapFilter : btOverlapFilterCallback {
    explicit OverlapFilter(const PhysicsWorldImpl& world) : owner(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      return owner.NeedsPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                             static_cast<const btCollisionObject*>(b->m_clientObject));
    }
    const PhysicsWorldImpl& owner;
  };

  // What a Bullet object is, for pair filtering.
  struct Side {
    BodyRecord* owner = nullptr;  // the body it moves with (its own, or an ancestor's)
    bool dynamic = false;
    bool trigger = false;
  };

  // A touching collider pair; a always has the lower id.
  struct Touch {
    std::uint64_t a_id = 0, b_id = 0;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
    std::size_t first_sample = 0, sample_count = 0;  // its points in the last look's samples
  };
  static bool ByIds(const Touch& x, const Touch& y) {
    return x.a_id < y.a_id || (x.a_id == y.a_id && x.b_id < y.b_id);
  }
  struct Sample {
    ColliderRecord* a;
    ColliderRecord* b;
    ContactPoint point;  // normal points from b towards a
    int order;
  };
  enum class ReportKind { kBegin, kEnd, kEnter, kStay, kExit };
  struct Report {
    ReportKind kind;
    SceneObject* a_object;
    SceneObject* b_object;
    Component* a_collider;
    Component* b_collider;
    std::size_t first_point = 0, point_count = 0;
    Vector3 relative_velocity{0};  // a's body minus b's, at the start of the substep
  };
  // An end caused by a collider leaving the world; its objects may be gone by delivery.
  struct PendingEnd {
    Ref<SceneObject> a_object, b_object;
    Ref<Component> a_collider, b_collider;
    bool trigger = false;
  };

  // >> records
  ColliderRecord* Resolve(const btCollisionObject* object, int child_index) const;
  static const btCollisionObject* BulletObjectOf(const ColliderRecord& record) {
    if (record.standalone) return record.standalone.get();
    return record.body && record.body->in_world ? record.body->body.get() : nullptr;
  }
  Side SideOf(const btCollisionObject* object) const;
  BodyRecord* OwnerOf(const SceneObject& object) const;
  BodyRecord* OwnerOf(ColliderRecord& collider) const;  // cached on the record
  BodyRecord* BodyOn(const SceneObject& object) const;
  const SurfaceMaterial& MaterialOf(const ColliderRecord& record) const;
  void BuildBody(BodyRecord& body);
  void MakeStandalone(ColliderRecord& collider);
  void DropStandalone(ColliderRecord& collider);
  void DestroyColliderRecord(ColliderRecord& collider);
  void DestroyBodyRecord(BodyRecord& body);
  void EndTouchesOf(const ColliderRecord& collider);
  void RebuildShape(ColliderRecord& collider, const Vector3& scale);

  // >> the step
  void SyncRecords();
  void PlaceObjects();
  void PlaceCarriedTriggers();
  void WriteBack();
  void RemoveInternalEdgeContacts();
  void InspectPushes();
  // Looks at what touches, each appending what changed to this step's reports. After each
  // substep only what begins counts (a pair counts once the substep's solver pushed it); what
  // ended is settled by the look at the poses the step ended with, which also finds begins.
  void LookAfterSubstep();
  void LookAtStepEnd();
  void TriggerOverlaps(int& order, bool only_new);
  void SortSamples();
  static ContactPoint MakePoint(const btManifoldPoint& point, bool swapped);
  void Began(const Touch& touch);
  bool TouchingIds(std::uint64_t a_id, std::uint64_t b_id) const;
  void AddStays();
  void DeliverReports();
  void DeliverPendingEnds();
  template <class Call>
  void SendTo(SceneObject& object, Call&& call);

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<SteppingDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<SteppingWorld> world_;
  OverlapFilter filter_{*this};

  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<ConstantForce*> forces_;
  std::unordered_map<const SceneObject*, BodyRecord*> bodies_by_object_;
  std::uint64_t next_collider_id_ = 1;
  std::uint64_t bodies_epoch_ = 0;  // rises when a body comes or goes
  float step_seconds_ = 0.02f;

  std::vector<Touch> touching_;  // sorted by (a_id, b_id)
  std::vector<Touch> current_;
  std::vector<Sample> samples_;
  std::vector<ContactPoint> report_points_;
  std::vector<Report> reports_;                         // this step's, in the order they happened
  std::vector<Report> ends_, begins_, exits_, enters_;  // one look's, reused
  std::vector<PendingEnd> pending_ends_;
  std::vector<Component*> receivers_;
  struct EdgeCandidate {
    const btCollisionObject* dynamic;
    btPersistentManifold* manifold;
    int static_side;  // 0: body0 of the manifold is the static one
  };
  std::vector<EdgeCandidate> edge_candidates_;
  std::vector<SubstepPush> pushes_;  // the inspector's, reused
  int substep_ = 0;                  // of the step running
  struct Reach {
    btVector3 min, max;
  };
  std::vector<Reach> reach_;              // where bodies may be during this step
  std::vector<btVector3> late_impulses_;  // per body: the half of its push that follows a substep
};

}  // namespace detail
}  // namespace platform
