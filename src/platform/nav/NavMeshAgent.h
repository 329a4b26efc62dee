#pragma once
// Walks its object over the navigation mesh with Detour's crowd: paths around walls,
// steering, avoidance of other agents. While enabled on an active object it is part of
// the crowd; disabling or destroying it takes it out and leaves the transform alone.
//
// The agent stands on the mesh; its transform sits `baseOffset` above that point. It never
// leaves the mesh: destinations are projected onto it (to the nearest reachable point for
// one off the mesh or cut off from the agent), and the crowd keeps it on walkable polygons.
#include "platform/core/Component.h"
#include "platform/physics/TransformStamp.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace bf {

class NavMesh;

class NavMeshAgent final : public Component {
public:
    // --- Settings ------------------------------------------------------------------------
    float speed() const { return speed_; }                   // top speed, m/s
    void SetSpeed(float speed);
    float angularSpeed() const { return angularSpeed_; }     // turning, degrees per second
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float acceleration() const { return acceleration_; }     // m/s²
    void SetAcceleration(float acceleration);
    // The agent stops once its path has this much left.
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance) { stoppingDistance_ = distance; }
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float offset);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    // Whether the agent turns its transform (about y) toward where it walks.
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }
    // A stopped agent keeps its path and slows to a halt.
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);

    // --- Moving --------------------------------------------------------------------------
    // Projects `target` onto the mesh and walks there. False when the agent is not on the
    // mesh (the destination is kept and sent once it is) or nothing of the mesh is near.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    // Moves the agent (and its transform) to the mesh point nearest `position`.
    bool Warp(Vector3 position);
    // Overrides this frame's velocity; the crowd steers on from it.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);

    // --- State ---------------------------------------------------------------------------
    bool isOnNavMesh() const;
    bool hasPath() const;
    bool pathPending() const;
    // Length of the path left; the straight distance while a path is pending, 0 without a
    // destination, infinity when off the mesh.
    float remainingDistance() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;

    void FillParams(dtCrowdAgentParams& params) const;
    void PushParams();
    // This agent's slot in the crowd, or null while it is not in one.
    const dtCrowdAgent* Agent() const;
    void Restamp();
    // Warps to the transform when gameplay moved it since the agent last wrote it.
    void FollowTransform();
    // After the crowd moved: arrival and the transform.
    void AfterCrowdUpdate(float dt);
    void Request();

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float baseOffset_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool updateRotation_ = true;
    bool isStopped_ = false;

    NavMesh* nav_ = nullptr;     // set while registered
    int index_ = -1;             // slot in the crowd, -1 while off the mesh
    Vector3 destination_{0, 0, 0}; // on the ground below the mesh once projected
    Vector3 pathEnd_{0, 0, 0};     // on the mesh: where the path ended when the agent arrived
    bool hasDestination_ = false;
    bool arrived_ = false;
    TransformStamp stamp_;
};

} // namespace bf
