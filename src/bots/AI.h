#pragma once
// The brain of a bot character. It runs on the master client only (offline locally): it
// draws a difficulty level, picks a goal (an enemy character or, in a battle royale, a gun
// on the ground), walks there on the navigation mesh, faces and strafes round its target
// in range, gives its gun permission to fire (`isFire`, read by the aim line) once it has
// faced the target for `maxTimeFire`, runs back into the battle royale zone, and drives
// the character's animation values, which it sends to the other peers when they change.
// On the other peers the agent is off and the bot follows the transform stream.
//
// The centre of a character is its child 1; distances between characters are measured
// between centres.
//
// [SECTION] Enumerations     Level, TypeMove, TypeTarget, PriorityHandle
// [SECTION] Tables           the level table
// [SECTION] Fields           construction defaults; the template values are in AITemplate
// [SECTION] Lifecycle        Awake, Start, Update (the eighteen steps)
// [SECTION] Messages         RpcCatalogue.h, AI
#include <array>
#include <string>
#include <vector>

#include "character/BotBrain.h"
#include "platform/core/FieldRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace bf {

class Animator;
class ForceFieldEffect;
class GameManager;
class GameObject;
class Gun;
class NavMeshAgent;
class NetworkView;
class Player;
class Rigidbody;

class AI : public BotBrain {
public:
    // --- [SECTION] Enumerations ---------------------------------------------------------
    enum class Level : int32_t { Level1 = 0, Level2 = 1, Level3 = 2, Level4 = 3, Level5 = 4, Level6 = 5 };
    enum class TypeMove : int32_t { Walking = 0, Runing = 1 };
    enum class TypeTarget : int32_t { Player = 0, Item = 1 };
    enum class PriorityHandle : int32_t { Priority1 = 0, Priority2 = 1, Priority3 = 2 };

    // A search candidate: a character or a gun on the ground, and its distance.
    struct ObjectNearest {
        Ref<GameObject> transform;
        float distance = 0;
    };

    // --- [SECTION] Tables ---------------------------------------------------------------
    struct LevelValues {
        float radiusAttack, radiusPassive, maxTimeFire;
    };
    static constexpr std::array<LevelValues, 6> kLevels = {{
        {15, 35, 3},
        {18, 40, 3},
        {21, 45, 2.5f},
        {24, 50, 2},
        {27, 55, 1.5f},
        {30, 60, 1},
    }};
    static constexpr int kLastItemGun = 20; // the weapon ids bots go for and pick up

    // --- [SECTION] Fields ---------------------------------------------------------------
    Ref<Player> player;
    Ref<NavMeshAgent> agent;
    Ref<Animator> animator;
    Level level = Level::Level1;
    float runningSpeed = 8.5f, walkingSpeed = 4.25f;
    Ref<GameObject> target;       // an enemy character or a gun on the ground
    Ref<GameObject> targetHandle; // the best enemy of the last search
    TypeMove typeMove = TypeMove::Walking;
    TypeTarget typeTarget = TypeTarget::Player;
    bool isRuning = false;
    bool isAttack = false;        // in range and facing the target
    float radiusStop = 10;        // closer than this the bot wanders round its target
    float radiusAttack = 25;
    float radiusRandomMove = 3;
    float delayDestination = 1;   // seconds standing before a new wander point
    bool onceTimeRandomMove = false, onceTimeDestination = false;
    Vector3 positionCenterRandomMove{0, 0, 0};
    float timeDestination = 0;
    // Degrees added to the heading when facing the target: the angle of the gun to the body,
    // none for our figure, whose gun points along it.
    float offsetEulerAngleY = 0;
    float tempVelocityX = 0, tempVelocityZ = 0;
    Vector3 destination{0, 0, 0}; // the last wander point
    Vector3 firstPosition{0, 0, 0}; // home: where the bot goes with nothing to do
    float timeFindingTarget = 0;
    bool isPassive = false;       // chases no farther than radiusPassive
    float radiusPassive = 0;
    Ref<ForceFieldEffect> forceField;
    float limitRadiusForceFile = 10; // margin inside the zone's radius
    bool onceTimeFirstPosition = false;
    PriorityHandle priorityHandle = PriorityHandle::Priority2;
    float timeFire = 0;
    float maxTimeFire = 1;
    float value1 = 0, value2 = 0; // strafe: "Speed_f" and the walk side
    float temp1 = 0, temp2 = 0;   // last "Body_Vertical_f" and "Speed_f" sent
    bool temp3 = false, temp4 = false; // last "WalkL" and "WalkR" sent

    // --- [SECTION] Lifecycle ------------------------------------------------------------
    // Finds the character, agent and animator and registers the receivers.
    void Awake() override;
    // The master draws the level (Deathmatch: Level3..Level6) and sends it; every peer
    // sets the home point, and in a deathmatch fights and never stays passive.
    void Start() override;
    void Update() override;

    // The level and the three fields it fixes.
    void SetLevel(int value);
    // The gun in the character's hand, or null.
    Gun* CurrentGun() const;
    // The world position of a character's centre (its child 1), or the object's own.
    static Vector3 Centre(const GameObject& character);

    // --- [SECTION] Messages -------------------------------------------------------------
    void SyncLevelAI_RPC(int levelValue);
    void SyncLevelAI(int idView, int levelValue);
    void SyncAnimationFloat_RPC(const std::string& name, float value);
    void SyncAnimationFloat(int idView, const std::string& name, float value);
    void SyncAnimationBool_RPC(const std::string& name, bool value);
    void SyncAnimationBool(int idView, const std::string& name, bool value);
    // Received but never sent by any peer: sets the agent's velocity and turning speed.
    void SyncPhysic(int idView, float velX, float velY, float velZ, float angularSpeed);

    static void Expose(FieldRegistry::Builder<AI>& f);

private:
    bool IsOnline() const;
    bool IsMaster() const;
    bool Runs() const;
    void ApplyWeaponOverrides();
    void StepSpeed();
    void StepAnimationValues();
    // The "Body_Vertical_f" that points the gun at `character`'s chest.
    float AimPitch(const GameObject& character) const;
    void SendAnimationValues();
    void GoHome();
    void StepPriority(GameManager& match);
    void GoIntoZone();
    void ChooseGoal(GameManager& match);
    // False when there was nothing to choose from: the rest of the frame is skipped.
    bool SearchItem(GameManager& match);
    bool SearchEnemy(GameManager& match);
    void GoForItem();
    void Fight();
    // Turns the bot so that its gun's line passes through `character`.
    void FaceWithGun(const GameObject& character);
    void Wander();
    void Strafe();
    // Candidates with their distances to this bot, nearest first (stable for ties).
    std::vector<ObjectNearest> Sorted(const std::vector<GameObject*>& objects, bool centres) const;
    float ZoneRadiusLimit(float extraMargin) const;
    bool IsStanding() const;
    bool AtHome() const;
    void SetDestination(Vector3 point);
    void SetUpdateRotation(bool on);
    void SetAnimatorFloat(const char* name, float value);
    void SetAnimatorBool(const char* name, bool value);

    Ref<NetworkView> view_;
    Ref<Rigidbody> body_; // gone in a deathmatch, where bots have no body
};

} // namespace bf
